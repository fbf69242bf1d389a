#include "apps/quorvane/env.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/utf8_lossy.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::env {
namespace {

constexpr std::pair<std::string_view, std::string_view> VARIABLES[] = {
    {"QUORVANE_CONFIG_DIR", "the settings folder (logs, autosave, workspace, plotters); empty means no settings folder"},
    {"QUORVANE_LOCALE", "the interface language, instead of the system's"},
    {"QUORVANE_VSYNC", "1 presents with vsync, 0 without it (default: without on Linux and BSD)"},
    {"QUORVANE_STENCIL",
     "0 opens the window without a stencil buffer, for drivers that show a black window; clipped layout viewports "
     "then draw unclipped"},
    {"QUORVANE_WAYLAND", "1 keeps the native Wayland backend instead of XWayland; 0 or unset is off"},
    {"QUORVANE_NO_NATIVE_MENU", "macOS: 1 keeps the menus inside the window; 0 or unset is off"},
    {"QUORVANE_SYSTEM_CURSOR", "1 uses the system cursor instead of the drawn crosshair; 0 or unset is off"},
    {"QUORVANE_FONTALT", "the font that replaces a missing one"},
    {"QUORVANE_FONTFALLBACK", "the fonts tried, in order, for characters a font lacks"},
};

bool valid_utf8(std::string_view s) { return ostrel::base::is_valid_utf8(s); }

std::optional<std::string> text_var(const VarReader& var, const char* name) {
    auto v = var(name);
    if (!v || !valid_utf8(*v) || is_blank(*v)) return std::nullopt;
    return v;
}

ui::Switch switch_var(const VarReader& var, const char* name) {
    auto v = var(name);
    if (!v) return ui::Switch::Unset;
    return ui::parse_switch(name, valid_utf8(*v) ? *v : ostrel::base::utf8_lossy(*v));
}

}  // namespace

bool is_blank(std::string_view s) { return ostrel::base::trim_unicode(s).empty(); }

std::optional<std::string> process_var(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
}

std::optional<std::filesystem::path> default_settings_dir(const VarReader& var) {
    if (auto xdg = var("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
        return std::filesystem::path(*xdg) / "Quorvane";
    if (auto home = var("HOME"); home && !home->empty()) return std::filesystem::path(*home) / ".config" / "Quorvane";
    return std::nullopt;
}

Env Env::from_vars(const VarReader& var) {
    Env e;
    if (auto dir = var("QUORVANE_CONFIG_DIR"); !dir) e.config_dir = default_settings_dir(var);
    else if (!(valid_utf8(*dir) && is_blank(*dir))) e.config_dir = std::filesystem::path(*dir);
    e.locale = text_var(var, "QUORVANE_LOCALE");
    e.vsync = switch_var(var, "QUORVANE_VSYNC");
    e.stencil = switch_var(var, "QUORVANE_STENCIL");
    e.wayland = switch_var(var, "QUORVANE_WAYLAND");
    e.no_native_menu = switch_var(var, "QUORVANE_NO_NATIVE_MENU");
    e.system_cursor = switch_var(var, "QUORVANE_SYSTEM_CURSOR");
    e.font_alt = text_var(var, "QUORVANE_FONTALT");
    e.font_fallback = text_var(var, "QUORVANE_FONTFALLBACK");
    return e;
}

Env Env::read() { return from_vars(process_var); }

std::string help() {
    std::string out = "Environment:";
    for (const auto& [name, text] : VARIABLES) out += fmt::format("\n  {:<26}{}", name, text);
    return out;
}

}  // namespace quorvane::env
