// Opening and writing under roots: walk, open, then check what was opened.

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/engine/file_access.hpp"

namespace quorvane::engine::file_access {
namespace {

namespace fs = std::filesystem;

constexpr int READ_FLAGS = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
constexpr std::size_t MAX_WRITE_CALL = 1 << 30;

std::string system_text(int err) { return std::generic_category().message(err); }

OpenError changed(const fs::path& given) {
    return OpenError{fmt::format("automation path rejected: the path changed while it was opened: {}", given.string()),
                     0, true};
}

int retry(auto call) {
    int r;
    do r = call();
    while (r < 0 && errno == EINTR);
    return r;
}

// Opens the folders of an absolute, resolved path one at a time, never
// following a link; a link found on the way means the path changed since it
// was resolved. With `make`, missing folders are created on the way.
std::expected<Fd, int> walk_folder(const fs::path& folder, bool make) {
    Fd at(retry([] { return ::open("/", FOLDER_FLAGS); }));
    if (at.get() < 0) return std::unexpected(errno);
    for (const fs::path& part : folder.relative_path()) {
        if (part.empty()) continue;
        int fd = retry([&] { return ::openat(at.get(), part.c_str(), FOLDER_FLAGS); });
        if (fd < 0 && errno == ENOENT && make) {
            if (::mkdirat(at.get(), part.c_str(), 0777) != 0 && errno != EEXIST) return std::unexpected(errno);
            fd = retry([&] { return ::openat(at.get(), part.c_str(), FOLDER_FLAGS); });
        }
        if (fd < 0) return std::unexpected(errno);
        at = Fd(fd);
    }
    return at;
}

// The path the kernel holds for an open descriptor.
std::optional<fs::path> own_path(int fd) {
    char buf[PATH_MAX + 1];
    const std::string link = fmt::format("/proc/self/fd/{}", fd);
    const ssize_t n = ::readlink(link.c_str(), buf, PATH_MAX);
    if (n <= 0 || n >= PATH_MAX) return std::nullopt;
    return fs::path(std::string(buf, static_cast<std::size_t>(n)));
}

bool link_swapped(int err) { return err == ELOOP || err == ENOTDIR || err == EMLINK; }

}  // namespace

namespace detail {

std::expected<Fd, OpenError> open_resolved(const AutomationRoots& roots, const fs::path& path,
                                           const fs::path& resolved_path) {
    const fs::path* resolved = &resolved_path;
    auto folder = walk_folder(resolved->parent_path(), false);
    if (!folder)
        return std::unexpected(link_swapped(folder.error()) ? changed(path)
                                                            : OpenError{system_text(folder.error()), folder.error()});
    const fs::path name = resolved->filename();
    Fd file(retry([&] { return ::openat(folder->get(), name.c_str(), READ_FLAGS | O_NOFOLLOW); }));
    if (file.get() < 0)
        return std::unexpected(link_swapped(errno) ? changed(path) : OpenError{system_text(errno), errno});
    const auto opened = own_path(file.get());
    const bool allowed = opened && ((roots.read && inside(*opened, *roots.read)) ||
                                    (roots.write && inside(*opened, *roots.write)));
    if (!allowed) return std::unexpected(changed(path));
    return file;
}

}  // namespace detail

namespace {

struct Temp {
    std::string name;
    Fd fd;
};

std::expected<Temp, int> create_temp(int folder, unsigned mode) {
    static std::atomic<std::uint64_t> seq{0};
    for (int attempt = 0; attempt < 32; ++attempt) {
        std::string name = fmt::format("{}{}-{}-g", TEMP_PREFIX, ::getpid(), seq.fetch_add(1));
        const int fd = retry([&] {
            return ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            static_cast<mode_t>(mode));
        });
        if (fd >= 0) return Temp{std::move(name), Fd(fd)};
        if (errno != EEXIST) return std::unexpected(errno);
    }
    return std::unexpected(EEXIST);
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), MAX_WRITE_CALL));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::unexpected<WriteError> write_failure(const fs::path& path, std::string_view why, int code) {
    return std::unexpected(WriteError{fmt::format("Could not write \"{}\": {}.", path.string(), why), code});
}

// Temporary file, content, flush and rename, all relative to the open folder.
WriteResult replace_in(int folder, const fs::path& given, const std::string& name, std::string_view bytes) {
    struct stat old{};
    const bool keep = ::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    auto temp = create_temp(folder, keep ? (old.st_mode & 0777) : 0666);
    if (!temp) return write_failure(given, system_text(temp.error()), temp.error());
    int err = keep && ::fchmod(temp->fd.get(), old.st_mode & 07777) != 0 ? errno : 0;
    if (err == 0) err = write_all(temp->fd.get(), bytes);
    if (err == 0 && retry([&] { return ::fsync(temp->fd.get()); }) != 0) err = errno;
    if (err == 0 && ::renameat(folder, temp->name.c_str(), folder, name.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlinkat(folder, temp->name.c_str(), 0);
        return write_failure(given, system_text(err), err);
    }
    retry([&] { return ::fsync(folder); });
    return {};
}

}  // namespace

namespace detail {

WriteResult write_resolved(const AutomationRoots& roots, const fs::path& path, const fs::path& resolved_path,
                           std::string_view bytes, bool make) {
    const fs::path* resolved = &resolved_path;
    auto folder = walk_folder(resolved->parent_path(), make);
    if (!folder) {
        if (link_swapped(folder.error())) return std::unexpected(WriteError{changed(path).text, 0});
        return write_failure(path, system_text(folder.error()), folder.error());
    }
    const auto opened = own_path(folder->get());
    if (!opened || !inside(*opened, *roots.write)) return std::unexpected(WriteError{changed(path).text, 0});
    const auto lock = path_lock(*resolved);
    std::lock_guard guard(*lock);
    return replace_in(folder->get(), path, resolved->filename().string(), bytes);
}

}  // namespace detail

namespace {

// The path as checked and resolved now; what is opened is checked again.
std::expected<fs::path, Refusal> checked(const AutomationRoots& roots, const fs::path& path, bool for_write) {
    if (auto ok = roots.check(path, for_write); !ok) return std::unexpected(ok.error());
    return resolve(path);
}

}  // namespace

Fd& Fd::operator=(Fd&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
}

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

std::expected<Fd, OpenError> open_read(const fs::path& path) {
    if (const SharedRoots roots = current()) {
        const auto resolved = checked(*roots, path, false);
        if (!resolved) return std::unexpected(OpenError{resolved.error(), 0, true});
        return detail::open_resolved(*roots, path, *resolved);
    }
    Fd file(retry([&] { return ::open(path.c_str(), READ_FLAGS); }));
    if (file.get() < 0) return std::unexpected(OpenError{system_text(errno), errno});
    return file;
}

WriteResult write_file(const fs::path& path, std::string_view bytes, bool make_folders) {
    if (const SharedRoots roots = current()) {
        const auto resolved = checked(*roots, path, true);
        if (!resolved) return std::unexpected(WriteError{resolved.error(), 0});
        return detail::write_resolved(*roots, path, *resolved, bytes, make_folders);
    }
    return make_folders ? write_atomic_making_folders(path, bytes) : write_atomic(path, bytes);
}

}  // namespace quorvane::engine::file_access
