#include "quorvane/engine/autosave_native.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/utf8_lossy.hpp"
#include "quorvane/base/log.hpp"

namespace quorvane::engine::autosave::native {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view TARGET = "quorvane_engine::autosave::native";
constexpr std::size_t MAX_ENTRIES = 10'000;

// The names of at most MAX_ENTRIES readable entries of the folder.
std::vector<std::string> entry_names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && names.size() < MAX_ENTRIES; it.increment(ec))
        names.push_back(ostrel::base::utf8_lossy(it->path().filename().native()));
    return names;
}

bool young(const fs::path& folder, std::string_view token) {
    const auto age = lock_age(folder, token);
    return age && *age < OWNER_FRESH;
}

WriteResult write_text(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::unexpected(WriteError{"failed to write whole buffer", n < 0 ? errno : 0});
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Creates the folder and every missing folder above it, each private to the user.
std::expected<void, std::string> make_private_folders(const fs::path& folder) {
    std::vector<fs::path> missing;
    struct stat st{};
    for (fs::path up = folder; !up.empty() && ::stat(up.c_str(), &st) != 0; up = up.parent_path()) {
        missing.push_back(up);
        if (up == up.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(std::string(std::strerror(errno)));
    return {};
}

}  // namespace

std::expected<void, std::string> write_file(const ExportHook& hook, const doc::Drawing& drawing, const fs::path& path) {
    auto bytes = hook(drawing, "autosave.dxf");
    if (!bytes) return std::unexpected(bytes.error());
    if (path.has_parent_path())
        if (auto made = make_private_folders(path.parent_path()); !made) return made;
    auto written = write_atomic_with(path, 0600u, [&](int fd) { return write_text(fd, *bytes); });
    if (!written) return std::unexpected(written.error().message());
    return {};
}

WriteResult write_lock(const fs::path& path, int pid) {
    const std::string text = std::to_string(pid);
    return write_atomic_with(path, 0600u, [&](int fd) { return write_text(fd, text); });
}

fs::path lock_path(const fs::path& folder, std::string_view token) { return folder / fmt::format("{}.lock", token); }

std::optional<std::chrono::seconds> lock_age(const fs::path& folder, std::string_view token) {
    struct stat st{};
    if (::stat(lock_path(folder, token).c_str(), &st) != 0) return std::nullopt;
    const auto now = std::chrono::system_clock::now();
    const auto modified = std::chrono::system_clock::time_point(std::chrono::seconds(st.st_mtim.tv_sec) +
                                                                std::chrono::nanoseconds(st.st_mtim.tv_nsec));
    if (modified > now) return std::chrono::seconds(0);
    return std::chrono::duration_cast<std::chrono::seconds>(now - modified);
}

bool owner_alive(const fs::path& folder, std::string_view token) {
    const fs::path path = lock_path(folder, token);
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return young(folder, token);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return young(folder, token);
    bool alive;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        alive = errno == EWOULDBLOCK || young(folder, token);
    } else {
        char text[64];
        const ssize_t n = ::read(fd, text, sizeof text);
        const std::string_view content(text, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (n < 0 || !ostrel::base::is_valid_utf8(content)) alive = young(folder, token);
        else alive = !content.ends_with(" held") && young(folder, token);
    }
    ::close(fd);
    return alive;
}

void prune_locks(const fs::path& folder) {
    const auto names = entry_names(folder);
    std::vector<std::string> with_copies;
    for (const auto& n : names)
        if (auto parts = parse_file_name(n)) with_copies.push_back(parts->token);
    for (const auto& n : names) {
        const auto token = parse_lock_name(n);
        if (!token || std::ranges::find(with_copies, *token) != with_copies.end() || owner_alive(folder, *token)) continue;
        std::error_code ec;
        fs::remove(folder / n, ec);
    }
}

std::vector<Recoverable> recoverable(const fs::path& folder, std::string_view own_token) {
    std::vector<Recoverable> found;
    std::map<std::string, bool, std::less<>> alive;
    for (const auto& name : entry_names(folder)) {
        const auto parts = parse_file_name(name);
        if (!parts || parts->token == own_token) continue;
        auto it = alive.find(parts->token);
        if (it == alive.end()) it = alive.emplace(parts->token, owner_alive(folder, parts->token)).first;
        if (it->second) continue;
        const fs::path path = folder / name;
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back(Recoverable{ostrel::base::utf8_lossy(path.native()), parts->stem,
                                    st.st_mtim.tv_sec > 0 ? static_cast<std::uint64_t>(st.st_mtim.tv_sec) : 0,
                                    static_cast<std::uint64_t>(st.st_size)});
    }
    // Newest first: the copy a user most likely wants back leads the list.
    std::ranges::sort(found, [](const Recoverable& a, const Recoverable& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    return found;
}

void discard(const fs::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || !ostrel::base::is_valid_utf8(name) || !parse_file_name(name)) {
        log::warn(TARGET, "autosave: not deleting {}: not an autosave file", path.string());
        return;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        log::warn(TARGET, "autosave: can't delete {}: {}", path.string(), std::strerror(errno));
    if (path.has_parent_path()) prune_locks(path.parent_path());
}

std::expected<OwnerLock, std::string> OwnerLock::take(const fs::path& folder, std::string_view token) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return std::unexpected(ec.message());
    const fs::path path = lock_path(folder, token);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd, 0) == 0 &&
        write_text(fd, fmt::format("{} held", ::getpid()))) {
        return OwnerLock(path, fd);
    }
    if (fd >= 0) ::close(fd);
    if (auto written = write_lock(path, ::getpid()); !written) return std::unexpected(written.error().message());
    return OwnerLock(path, -1);
}

OwnerLock::~OwnerLock() {
    if (fd_ >= 0) ::close(fd_);
}

void OwnerLock::refresh() {
    if (fd_ >= 0) ::futimens(fd_, nullptr);
    else (void)write_lock(path_, ::getpid());
}

}  // namespace quorvane::engine::autosave::native
