// The launch options: files to open, the control port (also from
// QUORVANE_CONTROL_PORT), the built-in sample drawing, and the new-window flag that
// only Windows uses. Parsing ends in the options, or in the text to print and the
// process's exit status (help and version: 0; an error: 2).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::launch_args {

struct LaunchArgs {
    std::vector<std::string> files;
    std::optional<std::uint16_t> control;
    bool sample = false;
    bool new_window = false;
};

struct Exit {
    int status = 0;
    std::string text;  // printed on standard output (status 0) or standard error
};

// Parses the arguments after the program name.
std::expected<LaunchArgs, Exit> parse(const std::vector<std::string>& args);

// A decimal port with an optional "+", trimmed; none otherwise.
std::optional<std::uint16_t> control_port(std::string_view text);

inline constexpr std::string_view NOT_A_PORT = "expected a port, 0-65535";

}  // namespace quorvane::launch_args
