// The interface state: which bars and palettes show, the panel workspace, the tool
// sets' tab and groups, the one open dialog, the command line's history height, the
// shortcut overrides, the theme, animation, language and save choices, the recent
// files and the last LISP and alias folders. It has one JSON form, used by the
// workspace file, the preferences and automation; its keys print sorted.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/ui/docking/panels.hpp"

namespace quorvane::ui {

// The language-preference words: "auto", then the 21 interface languages.
inline constexpr std::array<std::string_view, 22> LANGUAGE_WORDS{
    "auto", "en", "el", "uk", "pl", "pt-BR", "de", "es", "cs", "ru", "fr",
    "zh",   "it", "ko", "sv", "th", "ar",    "hu", "tr", "ka", "bs", "vi"};
inline constexpr std::array<std::string_view, 3> THEME_WORDS{"system", "light", "dark"};
inline constexpr std::array<std::string_view, 3> ANIMATION_WORDS{"system", "on", "off"};
inline constexpr std::array<std::string_view, 2> SAVE_FORMAT_WORDS{"dxf", "dwg"};
inline constexpr std::size_t RECENT_FILES_CAP = 9;

struct UiState {
    docking::Workspace docking = docking::default_workspace();
    std::string interface_language = "auto";
    bool show_toolsets = true, show_palettes = true, show_toolbar = true, show_file_tabs = true;
    bool show_status_bar = true, show_command_line = true, show_viewcube = true, show_layer_list = false;
    bool system_cursor = false;
    std::string toolset_tab = "Drafting";
    std::vector<std::string> collapsed_groups;
    std::vector<std::string> hidden_tools;
    bool properties_all = true, in_window_menu = false, start_tab = false;
    std::optional<std::string> dialog;
    std::uint64_t history_lines = 3;
    std::map<std::string, std::string> shortcuts;
    std::string theme = "dark";
    std::string animations = "system";
    std::string save_format = "dxf";
    std::string save_version = "2018";
    std::vector<std::string> recent_files;
    std::optional<std::string> last_lisp_dir;
    std::optional<std::string> last_pgp_dir;

    bool operator==(const UiState&) const = default;

    // Absent keys take their defaults, unknown keys are ignored; a present value that
    // does not fit fails the whole read with the reader's text.
    static std::expected<UiState, std::string> from_json(const nlohmann::json& object);
    nlohmann::json to_json() const;

    // Puts `path` in front of the recent files, once, keeping at most nine.
    void note_recent(const std::string& path);
};

// The application's rules for a workspace, as text.
std::optional<std::string> validate_docking(const docking::Workspace& docking);

}  // namespace quorvane::ui
