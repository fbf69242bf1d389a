#include "quorvane/base/atomic_write.hpp"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {
namespace {

// Long enough for any name the folder accepts to stay recognisable, short enough
// that the temporary name fits the 255-byte limit with its suffix.
constexpr std::size_t TEMP_STEM_BYTES = 200;
constexpr int TEMP_ATTEMPTS = 100;

std::unexpected<WriteError> failure(const std::filesystem::path& path, std::string_view what, int err) {
    return std::unexpected(WriteError{fmt::format("Could not write \"{}\": {} ({}).", path.string(), what,
                                                  std::generic_category().message(err))});
}

struct TempFile {
    std::filesystem::path path;
    int fd = -1;
};

std::expected<TempFile, int> create_temp(const std::filesystem::path& folder, const std::string& name,
                                         unsigned mode) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = name.substr(0, TEMP_STEM_BYTES);
    for (int attempt = 0; attempt < TEMP_ATTEMPTS; ++attempt) {
        TempFile t;
        t.path = folder / fmt::format(".{}.tmp.{}.{}", stem, ::getpid(), counter.fetch_add(1));
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (t.fd >= 0) return t;
        if (errno != EEXIST) return std::unexpected(errno);
    }
    return std::unexpected(EEXIST);
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Some file systems cannot flush a folder; they report EINVAL, which is not a failure to
// keep the rename.
int flush_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (err == EINVAL) err = 0;
    ::close(fd);
    return err;
}

}  // namespace

std::expected<void, WriteError> atomic_write(const std::filesystem::path& path, std::string_view bytes,
                                             unsigned mode) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return failure(path, "the path names no file", EISDIR);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";

    auto temp = create_temp(folder, name, mode);
    if (!temp) return failure(path, "cannot create a temporary file", temp.error());

    int err = write_all(temp->fd, bytes);
    if (::close(temp->fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp->path.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp->path.c_str());
        return failure(path, "cannot write or replace the file", err);
    }
    if (int ferr = flush_folder(folder); ferr != 0) return failure(path, "cannot flush the folder", ferr);
    return {};
}

}  // namespace quorvane
