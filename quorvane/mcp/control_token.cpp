#include "quorvane/mcp/control_token.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::mcp::control_token {
namespace {

namespace fs = std::filesystem;

std::unexpected<TokenError> failure(std::string text) { return std::unexpected(TokenError{std::move(text)}); }

std::optional<std::string> process_var(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
}

std::expected<std::string, TokenError> random_hex() {
    unsigned char bytes[32];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failure(fmt::format("no secure randomness: {}", std::strerror(errno)));
        got += static_cast<std::size_t>(n);
    }
    std::string hex;
    for (unsigned char b : bytes) hex += fmt::format("{:02x}", b);
    return hex;
}

// The folder must be ours and closed to the group and others.
std::expected<void, TokenError> check_private(const fs::path& folder) {
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0)
        return failure(fmt::format("{}: {}", folder.string(), std::strerror(errno)));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
        return failure(fmt::format(
            "the folder {} is not private to this user (it must be a folder of this user that the group and others "
            "cannot write)",
            folder.string()));
    return {};
}

}  // namespace

std::expected<fs::path, TokenError> token_path(std::uint16_t port, const VarReader& var) {
    const std::string name = fmt::format("quorvane-control-{}.token", port);
    if (auto run = var("XDG_RUNTIME_DIR"); run && !run->empty()) return fs::path(*run) / name;
    if (auto home = var("HOME"); home && !home->empty()) return fs::path(*home) / ".cache" / name;
    return failure("XDG_RUNTIME_DIR or HOME is required for a private control token");
}

std::expected<fs::path, TokenError> token_path(std::uint16_t port) { return token_path(port, process_var); }

std::expected<std::string, TokenError> issue_at(const fs::path& file) {
    auto token = random_hex();
    if (!token) return token;
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return failure(fmt::format("{}: {}", folder.string(), ec.message()));
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    if (auto ok = check_private(folder); !ok) return std::unexpected(ok.error());
    ::unlink(file.c_str());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return failure(fmt::format("{}: {}", file.string(), std::strerror(errno)));
    std::string_view rest = *token;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n == 0 ? "failed to write whole buffer" : std::strerror(errno);
            ::close(fd);
            ::unlink(file.c_str());
            return failure(fmt::format("{}: {}", file.string(), why));
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
    return token;
}

std::expected<std::string, TokenError> issue(std::uint16_t port) {
    auto path = token_path(port);
    if (!path) return std::unexpected(path.error());
    return issue_at(*path);
}

void remove(std::uint16_t port) {
    if (auto path = token_path(port)) ::unlink(path->c_str());
}

}  // namespace quorvane::mcp::control_token
