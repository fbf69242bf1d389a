// The control token: a fresh secret of 64 lower-case hexadecimal characters that
// every automation request must carry, written into a file only this user can
// read. It lives in $XDG_RUNTIME_DIR, or else in ~/.cache, and is refused a folder
// that another user owns or that the group or others may write, since anyone who
// can replace the file could then drive the program.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorvane::mcp::control_token {

struct TokenError {
    std::string text;
    const std::string& message() const { return text; }
};

using VarReader = std::function<std::optional<std::string>(const char*)>;

// "quorvane-control-<port>.token" in the runtime folder or ~/.cache. Touches no file.
std::expected<std::filesystem::path, TokenError> token_path(std::uint16_t port, const VarReader& var);
std::expected<std::filesystem::path, TokenError> token_path(std::uint16_t port);

// Makes a new token and writes it (mode 0600) to the port's token file.
std::expected<std::string, TokenError> issue(std::uint16_t port);
std::expected<std::string, TokenError> issue_at(const std::filesystem::path& file);

// Removes the port's token file; done at exit so that no stale secret stays behind.
void remove(std::uint16_t port);

}  // namespace quorvane::mcp::control_token
