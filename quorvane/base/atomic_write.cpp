#include "quorvane/base/atomic_write.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr int TEMP_ATTEMPTS = 32;
constexpr int MAX_LINKS = 40;
constexpr std::size_t MAX_WRITE_CALL = 2'147'483'647;

std::unexpected<WriteError> failure(const fs::path& path, std::string_view why, int code) {
    return std::unexpected(WriteError{fmt::format("Could not write \"{}\": {}.", path.string(), why), code});
}

std::unexpected<WriteError> sys_failure(const fs::path& path, int err) {
    return failure(path, std::generic_category().message(err), err);
}

bool has_nul(const fs::path& path) { return path.native().find('\0') != std::string::npos; }

fs::path folder_of(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

int retry_eintr(const std::function<int()>& call) {
    int r;
    do r = call();
    while (r != 0 && errno == EINTR);
    return r;
}

// An ordinary fsync stands in for the full flush that also empties the drive's cache.
int full_flush(int fd) { return retry_eintr([fd] { return ::fsync(fd); }); }

// A failed folder flush does not undo the rename, so it is not reported.
void sync_dir(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    full_flush(fd);
    ::close(fd);
}

struct TempFile {
    fs::path path;
    int fd = -1;
};

std::string temp_name() {
    static std::atomic<std::uint64_t> seq{0};
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto nanos = since.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() % 1'000'000'000;
    return fmt::format("{}{}-{}-{}", TEMP_PREFIX, ::getpid(), seq.fetch_add(1), nanos);
}

std::expected<TempFile, int> create_temp(const fs::path& folder, unsigned mode) {
    for (int attempt = 0;; ++attempt) {
        TempFile t{folder / temp_name(), -1};
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (t.fd >= 0) return t;
        if (errno != EEXIST || attempt + 1 == TEMP_ATTEMPTS) return std::unexpected(errno);
    }
}

// Gives the new file the replaced file's group; when it cannot, the group's bits go,
// so that a file shared with a group is never handed to the wrong one.
unsigned keep_group(int fd, const fs::path& target, unsigned mode) {
    struct stat t{}, mine{};
    if (::lstat(target.c_str(), &t) != 0 || !S_ISREG(t.st_mode)) return mode;
    if (::fstat(fd, &mine) != 0 || mine.st_gid == t.st_gid) return mode;
    if (::fchown(fd, static_cast<uid_t>(-1), t.st_gid) != 0) return mode & ~0070u;
    return mode;
}

WriteResult bytes_to(int fd, const fs::path& target, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), MAX_WRITE_CALL));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return sys_failure(target, errno);
        if (n == 0) return failure(target, "failed to write whole buffer", 0);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

FileWriter writer_of(const fs::path& target, std::string_view bytes) {
    return [target, bytes](int fd) { return bytes_to(fd, target, bytes); };
}

// The shared tail of every writer, run under the path's lock: temporary file, mode,
// content, flush, rename, folder flush.
WriteResult replace_locked(const fs::path& target, unsigned create_mode, std::optional<unsigned> apply_mode,
                           const FileWriter& writer) {
    const fs::path folder = folder_of(target);
    auto temp = create_temp(folder, create_mode & 0777);
    if (!temp) return sys_failure(target, temp.error());

    WriteResult done;
    if (apply_mode) {
        const unsigned mode = keep_group(temp->fd, target, *apply_mode);
        if (retry_eintr([&] { return ::fchmod(temp->fd, static_cast<mode_t>(mode)); }) != 0)
            done = sys_failure(target, errno);
    }
    if (done) done = writer(temp->fd);
    if (done && full_flush(temp->fd) != 0) done = sys_failure(target, errno);
    if (!done) {
        ::unlink(temp->path.c_str());
        ::close(temp->fd);
        return done;
    }
    ::close(temp->fd);
    if (::rename(temp->path.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp->path.c_str());
        return sys_failure(target, err);
    }
    sync_dir(folder);
    return {};
}

// A dangling link's final target: its folder must exist; the name is kept.
std::expected<fs::path, WriteError> finish_target(const fs::path& path) {
    std::error_code ec;
    const fs::path folder = fs::canonical(folder_of(path), ec);
    if (ec) return sys_failure(path, ec.value());
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") return failure(path, "symlink target has no file name", EINVAL);
    return folder / name;
}

std::expected<fs::path, WriteError> follow_links(const fs::path& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    if (fs::path canonical = fs::canonical(path, ec); !ec) return canonical;
    fs::path current = path;
    for (int step = 0; step < MAX_LINKS; ++step) {
        const fs::path text = fs::read_symlink(current, ec);
        if (ec) return sys_failure(path, ec.value());
        current = text.is_absolute() || !current.has_parent_path() ? text : current.parent_path() / text;
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return finish_target(current);
            return sys_failure(path, errno);
        }
        if (!S_ISLNK(st.st_mode)) return finish_target(current);
    }
    return failure(path, "too many levels of symbolic links", ELOOP);
}

std::map<std::string, std::weak_ptr<std::mutex>>& lock_map() {
    static std::map<std::string, std::weak_ptr<std::mutex>> locks;
    return locks;
}

std::mutex& lock_map_mutex() {
    static std::mutex m;
    return m;
}

fs::path lock_key(const fs::path& path) {
    std::error_code ec;
    fs::path abs = path;
    if (!path.is_absolute()) {
        const fs::path cwd = fs::current_path(ec);
        if (!ec) abs = cwd / path;
    }
    const fs::path name = abs.filename();
    if (!abs.has_parent_path() || name.empty() || name == "." || name == "..") return abs;
    fs::path parent = fs::canonical(abs.parent_path(), ec);
    if (ec) parent = abs.parent_path();
    return parent / name;
}

std::optional<int> temp_owner(std::string_view name) {
    if (!name.starts_with(TEMP_PREFIX)) return std::nullopt;
    name.remove_prefix(TEMP_PREFIX.size());
    int pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc{} || end == name.data() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

std::shared_ptr<std::mutex> path_lock(const fs::path& path) {
    const std::string key = lock_key(path).native();
    std::lock_guard guard(lock_map_mutex());
    auto& locks = lock_map();
    std::erase_if(locks, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = locks.find(key); it != locks.end())
        if (auto live = it->second.lock()) return live;
    auto made = std::make_shared<std::mutex>();
    locks[key] = made;
    return made;
}

WriteResult atomic_write(const fs::path& path, std::string_view bytes, unsigned mode) {
    if (has_nul(path)) return failure(path, "file name contained an unexpected NUL byte", EINVAL);
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") return failure(path, "the path names no file", EISDIR);
    const auto lock = path_lock(path);
    std::lock_guard guard(*lock);
    return replace_locked(path, mode, std::nullopt, writer_of(path, bytes));
}

WriteResult write_atomic(const fs::path& path, std::string_view bytes) {
    if (has_nul(path)) return failure(path, "file name contained an unexpected NUL byte", EINVAL);
    auto target = follow_links(path);
    if (!target) return std::unexpected(target.error());
    const auto lock = path_lock(*target);
    std::lock_guard guard(*lock);
    std::optional<unsigned> kept;
    struct stat st{};
    if (::lstat(target->c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) kept = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return sys_failure(*target, errno);
    }
    return replace_locked(*target, kept.value_or(0666), kept, writer_of(*target, bytes));
}

std::optional<fs::path> missing_folder(const fs::path& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0) return std::nullopt;
    std::optional<fs::path> highest;
    for (fs::path up = path.parent_path(); !up.empty(); up = up.parent_path()) {
        if (::lstat(up.c_str(), &st) == 0) break;
        highest = up;
        if (up == up.parent_path()) break;
    }
    return highest;
}

WriteResult write_atomic_making_folders(const fs::path& path, std::string_view bytes) {
    if (has_nul(path)) return failure(path, "file name contained an unexpected NUL byte", EINVAL);
    if (missing_folder(path)) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return std::unexpected(WriteError{fmt::format("The folder {} could not be created: {}.",
                                                          path.parent_path().string(), ec.message()),
                                              ec.value()});
    }
    return write_atomic(path, bytes);
}

WriteResult write_atomic_with(const fs::path& path, std::optional<unsigned> mode, const FileWriter& writer) {
    if (has_nul(path)) return failure(path, "file name contained an unexpected NUL byte", EINVAL);
    const auto lock = path_lock(path);
    std::lock_guard guard(*lock);
    return replace_locked(path, mode.value_or(0666), mode, writer);
}

WriteResult write_atomic_with_permissions(const fs::path& path, const std::function<unsigned()>& permissions,
                                          const FileWriter& writer) {
    if (has_nul(path)) return failure(path, "file name contained an unexpected NUL byte", EINVAL);
    const auto lock = path_lock(path);
    std::lock_guard guard(*lock);
    const unsigned mode = permissions();
    return replace_locked(path, mode, mode, writer);
}

std::size_t remove_stale_temps(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto pid = temp_owner(it->path().filename().native());
        if (!pid || *pid == ::getpid()) continue;
        if (::kill(*pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

}  // namespace quorvane
