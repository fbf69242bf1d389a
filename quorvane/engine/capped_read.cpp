#include "quorvane/engine/capped_read.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/engine/file_access.hpp"

namespace quorvane::engine {
namespace {

constexpr std::size_t BLOCK = 1 << 16;

std::unexpected<ReadError> system_error(int err) {
    return std::unexpected(ReadError{ReadError::Kind::System, err, std::generic_category().message(err)});
}

}  // namespace

std::expected<std::string, ReadError> read_capped(const std::filesystem::path& path, std::uint64_t cap) {
    auto file = file_access::open_read(path);
    if (!file) {
        const auto kind = file.error().refused ? ReadError::Kind::Refused : ReadError::Kind::System;
        return std::unexpected(ReadError{kind, file.error().code, file.error().text});
    }
    const int fd = file->get();
    struct stat st{};
    if (::fstat(fd, &st) != 0) return system_error(errno);
    if (!S_ISREG(st.st_mode)) return std::unexpected(ReadError{ReadError::Kind::InvalidInput, 0, "not a regular file"});
    // Opened without blocking so that a FIFO could not hang the open; a
    // regular file reads normally.
    if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return system_error(errno);

    std::string out;
    // The size is a hint only: the file may grow or shrink while it is read.
    const auto hint = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>({hint, cap, std::uint64_t{1} << 30})) + 1);
    const std::uint64_t limit = cap == NO_CAP ? NO_CAP : cap + 1;
    while (out.size() < limit) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(BLOCK, limit - out.size()));
        const std::size_t at = out.size();
        out.resize(at + want);
        const ssize_t n = ::read(fd, out.data() + at, want);
        if (n < 0 && errno == EINTR) {
            out.resize(at);
            continue;
        }
        if (n < 0) return system_error(errno);
        out.resize(at + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    if (out.size() > cap)
        return std::unexpected(ReadError{ReadError::Kind::InvalidData, 0,
                                         fmt::format("file is larger than the {}-byte limit", cap)});
    return out;
}

}  // namespace quorvane::engine
