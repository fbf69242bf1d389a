// The interface state kept between runs and settable by automation, in its least
// form: the arrangement flags the workspace file stores, with the docking workspace
// held as its JSON value until the docking library's model is wired in.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvane::ui {

struct UiState {
    nlohmann::json docking = nlohmann::json{{"version", 2}};
    bool show_toolsets = true, show_palettes = true, show_toolbar = true, show_file_tabs = true;
    bool show_status_bar = true, show_command_line = true, show_viewcube = true, show_layer_list = false;
    bool properties_all = true, in_window_menu = false, start_tab = false;
    std::string toolset_tab = "Drafting";
    std::vector<std::string> collapsed_groups;
    std::uint64_t history_lines = 3;
    std::optional<std::string> dialog;

    bool operator==(const UiState&) const = default;

    // The keys present are taken (absent ones keep their defaults, unknown ones are
    // ignored); a value of the wrong type is the error.
    static std::expected<UiState, std::string> from_json(const nlohmann::json& object);
    nlohmann::json to_json() const;
};

// Whether the docking workspace may be used: the least check, an object.
std::optional<std::string> validate_docking(const nlohmann::json& docking);

}  // namespace quorvane::ui
