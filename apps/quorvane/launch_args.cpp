#include "apps/quorvane/launch_args.hpp"

#include <CLI/CLI.hpp>

#include <sstream>

#include "apps/quorvane/env.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/process_values.hpp"

namespace quorvane::launch_args {
namespace {

constexpr const char* PORT_VARIABLE = "QUORVANE_CONTROL_PORT";

// Old macOS launchers pass a process serial number; it is no file to open.
std::vector<std::string> without_serial_numbers(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    bool rest = false;
    for (const auto& a : args) {
        if (a == "--") rest = true;
        if (!rest && a.size() > 4 && a.starts_with("-psn_") && ostrel::base::is_valid_utf8(a)) continue;
        kept.push_back(a);
    }
    return kept;
}

struct Parser {
    CLI::App app{"Opens Quorvane with the given files", "quorvane"};
    std::vector<std::string> files;
    std::string control;
    bool sample = false;
    bool new_window = false;
    CLI::Option* control_option = nullptr;

    Parser() {
        app.set_version_flag("-V,--version", "quorvane " + engine::build_version::version());
        app.add_option("FILES", files, "Files to open. Put `--` before a name that starts with `-`")
            ->group("LaunchArgs");
        control_option = app.add_option("--control", control, "Start the localhost JSON-lines control server on this port")
                             ->option_text("PORT")
                             ->group("LaunchArgs")
                             ->check(CLI::Validator(
                                 [](std::string& v) {
                                     if (!ostrel::base::is_valid_utf8(v)) return std::string("invalid UTF-8");
                                     return control_port(v) ? std::string() : std::string(NOT_A_PORT);
                                 },
                                 "PORT"));
        // A blank variable counts as unset: the option then simply is not given.
        if (auto v = env::process_var(PORT_VARIABLE); !(v && ostrel::base::is_valid_utf8(*v) && env::is_blank(*v)))
            control_option->envname(PORT_VARIABLE);
        app.add_flag("--sample", sample, "Open with the sample drawing")->group("LaunchArgs");
        app.add_flag("--new-window", new_window,
                     "Open the files in a new window, even if Quorvane is already running (Windows)")
            ->group("LaunchArgs");
        app.footer(env::help());
    }
};

}  // namespace

std::optional<std::uint16_t> control_port(std::string_view text) {
    text = ostrel::base::trim_unicode(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::expected<LaunchArgs, Exit> parse(const std::vector<std::string>& args) {
    Parser p;
    std::vector<std::string> argv_text = without_serial_numbers(args);
    argv_text.insert(argv_text.begin(), "quorvane");
    std::vector<const char*> argv;
    for (const auto& a : argv_text) argv.push_back(a.c_str());
    try {
        p.app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        const int code = p.app.exit(e, out, err);
        return std::unexpected(Exit{code == 0 ? 0 : 2, code == 0 ? out.str() : err.str()});
    }
    LaunchArgs result;
    result.files = std::move(p.files);
    if (p.control_option->count() > 0 || !p.control.empty()) result.control = control_port(p.control);
    result.sample = p.sample;
    result.new_window = p.new_window;
    return result;
}

}  // namespace quorvane::launch_args
