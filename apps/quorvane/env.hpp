// The QUORVANE_* environment settings, read once at start-up, and the help block
// that lists them. A blank value counts as unset, except that a blank settings
// folder switches the settings folder off.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "quorvane/ui/switch.hpp"

namespace quorvane::env {

// Reads one environment variable: none when unset.
using VarReader = std::function<std::optional<std::string>(const char* name)>;

struct Env {
    std::optional<std::filesystem::path> config_dir;
    std::optional<std::string> locale;
    ui::Switch vsync = ui::Switch::Unset;
    ui::Switch stencil = ui::Switch::Unset;
    ui::Switch wayland = ui::Switch::Unset;
    ui::Switch no_native_menu = ui::Switch::Unset;
    ui::Switch system_cursor = ui::Switch::Unset;
    std::optional<std::string> font_alt;
    std::optional<std::string> font_fallback;

    static Env read();
    static Env from_vars(const VarReader& var);
};

// The process environment.
std::optional<std::string> process_var(const char* name);

// The platform's default settings folder: $XDG_CONFIG_HOME/Quorvane, else
// ~/.config/Quorvane; none without either.
std::optional<std::filesystem::path> default_settings_dir(const VarReader& var);

// "Environment:" and one line per variable with its help text.
std::string help();

bool is_blank(std::string_view s);

}  // namespace quorvane::env
