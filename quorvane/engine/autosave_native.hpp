// The autosave's files on disk: writing a copy and the owner's lock file, judging
// whether another owner still runs (its lock file held, or touched within five
// minutes), pruning stale lock files, listing what dead owners left for recovery
// (newest first) and discarding a copy. Advisory locks are flock(2) locks.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/atomic_write.hpp"
#include "quorvane/engine/autosave.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine::autosave::native {

// The export hook: a drawing and a file name to the bytes of that file, or an error text.
using ExportHook = std::function<std::expected<std::string, std::string>(const doc::Drawing&, std::string_view)>;

inline constexpr std::chrono::seconds OWNER_FRESH{300};

std::expected<void, std::string> write_file(const ExportHook& hook, const doc::Drawing& drawing,
                                            const std::filesystem::path& path);
WriteResult write_lock(const std::filesystem::path& path, int pid);
std::filesystem::path lock_path(const std::filesystem::path& folder, std::string_view token);
std::optional<std::chrono::seconds> lock_age(const std::filesystem::path& folder, std::string_view token);
bool owner_alive(const std::filesystem::path& folder, std::string_view token);
void prune_locks(const std::filesystem::path& folder);
std::vector<Recoverable> recoverable(const std::filesystem::path& folder, std::string_view own_token);
void discard(const std::filesystem::path& path);

// This process's lock file, held under an exclusive advisory lock while it is open;
// when the lock cannot be taken the file holds the bare process id and is rewritten
// on every refresh instead.
class OwnerLock {
public:
    static std::expected<OwnerLock, std::string> take(const std::filesystem::path& folder, std::string_view token);
    OwnerLock(OwnerLock&& o) noexcept : path_(std::move(o.path_)), fd_(std::exchange(o.fd_, -1)) {}
    OwnerLock(const OwnerLock&) = delete;
    ~OwnerLock();
    // Marks the owner as running: touches a held file, rewrites one that is not.
    void refresh();
    bool held() const { return fd_ >= 0; }

private:
    OwnerLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace quorvane::engine::autosave::native
