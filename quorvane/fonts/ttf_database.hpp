// The process-wide TrueType font database: every font file the program may use, known
// under its file key, with its bytes read on first need and kept for the life of the
// process. It is built once from a scan of the font folders plus the fonts built into the
// program, and it also holds the state of name matching and character fallback, so all
// of that is serialised behind one mutex.
#pragma once

#include "ostrel/fonts/embedded.hpp"
#include "quorvane/fonts/ttf_face.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quorvane::fonts::ttf {

// Where a file's bytes come from.
struct FileSource {
    std::filesystem::path path;
};
struct EmbeddedSource {
    std::span<const std::byte> data;
};
using Source = std::variant<FileSource, EmbeddedSource>;

inline constexpr std::size_t kScanEntryLimit = 20'000;
inline constexpr std::uintmax_t kMaxFileBytes = 100'663'296;  // 96 MiB
inline constexpr std::size_t kCacheByteBudget = 0xFFF'FFFF;   // one byte short of 256 MiB

// File name without its last extension, invalid UTF-8 replaced, ASCII lower-cased.
std::string file_key(const std::filesystem::path& file_name);

// Whether the name's extension is ttf, otf, ttc or otc in any ASCII case.
bool is_font_file_name(const std::filesystem::path& file_name);

// The Linux font folders, system first and user last (the user folders win).
std::vector<std::filesystem::path> default_font_dirs();

// Depth-first scan of the folders, last folder first; the first file found for a key wins.
std::map<std::string, std::filesystem::path> scan_dirs(std::span<const std::filesystem::path> dirs);

struct Db {
    // Character fallback state.
    std::vector<Face> fallback_faces;
    std::optional<std::vector<std::string>> fallback_queue;
    std::unordered_map<char32_t, std::optional<std::size_t>> fallback_by_char;
    std::size_t queue_pos = 0;
    std::size_t fallback_files = 0;
    std::size_t fallback_bytes = 0;

    std::map<std::string, Source> sources;
    std::map<std::string, SharedBytes> file_data;
    std::unordered_map<std::string, std::optional<Face>> find_cache;
    std::size_t cached_bytes = 0;
    bool scanned = false;

    // Scans the folders and enters the built-in fonts (which replace files of their key).
    static Db build(std::span<const std::filesystem::path> dirs,
                    const std::vector<ostrel::fonts::OstrelFont>& embedded);

    // The file's bytes without caching them.
    SharedBytes peek(std::string_view key) const;
    // The file's bytes through the file cache, within the byte budget.
    SharedBytes file(std::string_view key);

    // Every key of `sources`, then every key of `file_data` (a key may occur twice).
    std::vector<std::string> all_keys() const;
};

// Exclusive access to the process-wide database, built on first use from the default
// folders and the built-in fonts.
class DbLock {
public:
    explicit DbLock(std::unique_lock<std::mutex> guard, Db& db) : guard_(std::move(guard)), db_(&db) {}
    Db& operator*() const { return *db_; }
    Db* operator->() const { return db_; }

private:
    std::unique_lock<std::mutex> guard_;
    Db* db_;
};

DbLock lock();

}  // namespace quorvane::fonts::ttf
