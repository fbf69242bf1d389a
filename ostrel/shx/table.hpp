// The process-wide SHX font table: turns a font name as a text style stores it
// (with or without ".shx", perhaps with a folder from another machine) into a
// loaded font, searching the folders of the drawings read (most recent first)
// and then the folders of QUORVANE_SHXPATH. Every outcome, found or not, is
// cached so a file is read once; the generation tells text caches when the set
// of reachable fonts may have changed.
//
// The table's mutex is held only for list and map work, never while folders are
// listed or files read, so lookups of different fonts run in parallel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/shx/shx_font.hpp"

namespace ostrel::shx::table {

inline constexpr std::size_t MAX_DRAWING_DIRS = 32;
inline constexpr std::size_t MAX_ENV_DIRS = 32;
inline constexpr std::size_t MAX_CHECKED_DIRS = 1024;
inline constexpr std::size_t MAX_GLOBAL_CHECKS = 4096;
inline constexpr std::size_t MAX_CACHE_ENTRIES = 512;
inline constexpr std::uint64_t MAX_CACHE_BYTES = 268'435'456;
inline constexpr std::size_t MAX_DIR_ENTRIES = 10'000;
inline constexpr int MAX_ATTEMPTS = 4;

// An access check: allowed (true) or refused (false) for a path. Must be
// thread-safe; identity is the shared object.
using FontProvider = std::function<bool(const std::filesystem::path&)>;
using Check = std::shared_ptr<const FontProvider>;
using NamedCheck = std::pair<std::string, Check>;

// The lookup key of a font name ("romans.shx"), or none.
std::optional<std::string> key(std::string_view name);

// The bytes of a file when every check allows it and it is a regular file of at
// most 32 MiB.
std::optional<std::vector<std::uint8_t>> read_from(std::span<const Check> checks, const std::filesystem::path& file);

// The environment folders of a QUORVANE_SHXPATH value.
std::vector<std::filesystem::path> env_dirs(std::string_view value);

// One table. The program uses the process-wide one through the free functions
// below; tests make their own.
class Table {
public:
    explicit Table(std::vector<std::filesystem::path> env_dirs) : env_dirs_(std::move(env_dirs)) {}

    std::shared_ptr<const ShxFont> find(std::string_view name);
    void add_dir(const std::filesystem::path& dir, std::optional<NamedCheck> check = std::nullopt);
    std::uint64_t generation() const;

    // For inspection.
    std::size_t cache_size() const;
    std::vector<std::filesystem::path> drawing_dirs() const;

private:
    struct Snapshot;
    Snapshot snapshot() const;
    void add_check(const std::filesystem::path& dir, NamedCheck check);

    mutable std::mutex mutex_;
    struct DrawingDir {
        std::filesystem::path given;
        std::filesystem::path same;  // rebuilt from its components, for comparison
    };
    std::vector<DrawingDir> drawing_dirs_;
    std::vector<std::filesystem::path> env_dirs_;
    // Keyed by the folder rebuilt from its components.
    std::map<std::filesystem::path, std::vector<NamedCheck>> dir_checks_;
    std::vector<Check> global_checks_;
    bool checks_overflowed_ = false;
    std::unordered_map<std::string, std::shared_ptr<const ShxFont>> cache_;
    std::uint64_t cached_bytes_ = 0;
    std::uint64_t generation_ = 0;
};

// The process-wide table, made on first use with QUORVANE_SHXPATH read then.
Table& instance();

std::shared_ptr<const ShxFont> find(std::string_view name);
void add_dir(const std::filesystem::path& dir, std::optional<NamedCheck> check = std::nullopt);
std::uint64_t generation();

}  // namespace ostrel::shx::table
