#include "quorvane/ui/ui_state.hpp"

#include <fmt/format.h>

namespace quorvane::ui {
namespace {

using nlohmann::json;

template <class T>
std::optional<std::string> take(const json& o, const char* key, T& field) {
    auto it = o.find(key);
    if (it == o.end()) return std::nullopt;
    try {
        field = it->get<T>();
    } catch (const json::exception& e) {
        return fmt::format("{}: {}", key, e.what());
    }
    return std::nullopt;
}

}  // namespace

std::expected<UiState, std::string> UiState::from_json(const json& o) {
    UiState s;
    if (!o.is_object()) return std::unexpected(std::string("the interface state must be a JSON object"));
    std::optional<std::string> error;
    auto flag = [&](const char* key, bool& field) {
        if (!error) error = take(o, key, field);
    };
    flag("showToolsets", s.show_toolsets);
    flag("showPalettes", s.show_palettes);
    flag("showToolbar", s.show_toolbar);
    flag("showFileTabs", s.show_file_tabs);
    flag("showStatusBar", s.show_status_bar);
    flag("showCommandLine", s.show_command_line);
    flag("showViewcube", s.show_viewcube);
    flag("showLayerList", s.show_layer_list);
    flag("propertiesAll", s.properties_all);
    flag("inWindowMenu", s.in_window_menu);
    flag("startTab", s.start_tab);
    if (!error) error = take(o, "toolsetTab", s.toolset_tab);
    if (!error) error = take(o, "collapsedGroups", s.collapsed_groups);
    if (!error && o.contains("historyLines") && !o["historyLines"].is_number_unsigned())
        error = "historyLines: expected an unsigned integer";
    if (!error) error = take(o, "historyLines", s.history_lines);
    if (!error && o.contains("docking")) s.docking = o["docking"];
    if (!error && o.contains("dialog") && !o["dialog"].is_null()) {
        std::string d;
        error = take(o, "dialog", d);
        s.dialog = d;
    }
    if (error) return std::unexpected(*error);
    return s;
}

json UiState::to_json() const {
    return json{{"collapsedGroups", collapsed_groups}, {"dialog", dialog ? json(*dialog) : json(nullptr)},
                {"docking", docking},                  {"historyLines", history_lines},
                {"inWindowMenu", in_window_menu},      {"propertiesAll", properties_all},
                {"showCommandLine", show_command_line}, {"showFileTabs", show_file_tabs},
                {"showLayerList", show_layer_list},    {"showPalettes", show_palettes},
                {"showStatusBar", show_status_bar},    {"showToolbar", show_toolbar},
                {"showToolsets", show_toolsets},       {"showViewcube", show_viewcube},
                {"startTab", start_tab},               {"toolsetTab", toolset_tab}};
}

std::optional<std::string> validate_docking(const json& docking) {
    if (!docking.is_object()) return std::string("The panel layout must be a JSON object");
    return std::nullopt;
}

}  // namespace quorvane::ui
