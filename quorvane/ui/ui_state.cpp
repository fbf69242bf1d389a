#include "quorvane/ui/ui_state.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "quorvane/ui/docking/dock_ops.hpp"

namespace quorvane::ui {
namespace {

using nlohmann::json;
using Error = std::optional<std::string>;

std::string type_error(std::string_view key, const json& v, std::string_view expected) {
    return fmt::format("{}: invalid type: {}, expected {}", key, v.type_name(), expected);
}

Error read_bool(const json& v, std::string_view key, bool& out) {
    if (!v.is_boolean()) return type_error(key, v, "a boolean");
    out = v.get<bool>();
    return std::nullopt;
}

Error read_string(const json& v, std::string_view key, std::string& out) {
    if (!v.is_string()) return type_error(key, v, "a string");
    out = v.get<std::string>();
    return std::nullopt;
}

Error read_optional_string(const json& v, std::string_view key, std::optional<std::string>& out) {
    if (v.is_null()) {
        out.reset();
        return std::nullopt;
    }
    std::string s;
    if (auto e = read_string(v, key, s)) return e;
    out = std::move(s);
    return std::nullopt;
}

Error read_strings(const json& v, std::string_view key, std::vector<std::string>& out) {
    if (!v.is_array()) return type_error(key, v, "a sequence of strings");
    std::vector<std::string> list;
    for (const auto& e : v) {
        if (!e.is_string()) return type_error(key, e, "a string");
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return std::nullopt;
}

template <std::size_t N>
Error read_word(const json& v, std::string_view key, const std::array<std::string_view, N>& words, std::string& out) {
    std::string s;
    if (auto e = read_string(v, key, s)) return e;
    if (std::find(words.begin(), words.end(), s) == words.end()) {
        std::string list;
        for (auto w : words) list += fmt::format("{}`{}`", list.empty() ? "" : ", ", w);
        return fmt::format("{}: unknown variant `{}`, expected one of {}", key, s, list);
    }
    out = std::move(s);
    return std::nullopt;
}

Error read_shortcuts(const json& v, std::map<std::string, std::string>& out) {
    if (!v.is_object()) return type_error("shortcuts", v, "a map");
    std::map<std::string, std::string> m;
    for (const auto& [k, x] : v.items()) {
        if (!x.is_string()) return type_error("shortcuts", x, "a string");
        m[k] = x.get<std::string>();
    }
    out = std::move(m);
    return std::nullopt;
}

Error read_key(const std::string& key, const json& v, UiState& s) {
    if (key == "docking") {
        auto w = docking::read(v);
        if (!w) return fmt::format("docking: {}", w.error());
        s.docking = std::move(*w);
        return std::nullopt;
    }
    if (key == "interfaceLanguage") return read_word(v, key, LANGUAGE_WORDS, s.interface_language);
    if (key == "showToolsets") return read_bool(v, key, s.show_toolsets);
    if (key == "showPalettes") return read_bool(v, key, s.show_palettes);
    if (key == "showToolbar") return read_bool(v, key, s.show_toolbar);
    if (key == "showFileTabs") return read_bool(v, key, s.show_file_tabs);
    if (key == "showStatusBar") return read_bool(v, key, s.show_status_bar);
    if (key == "showCommandLine") return read_bool(v, key, s.show_command_line);
    if (key == "showViewcube") return read_bool(v, key, s.show_viewcube);
    if (key == "showLayerList") return read_bool(v, key, s.show_layer_list);
    if (key == "systemCursor") return read_bool(v, key, s.system_cursor);
    if (key == "toolsetTab") return read_string(v, key, s.toolset_tab);
    if (key == "collapsedGroups") return read_strings(v, key, s.collapsed_groups);
    if (key == "hiddenTools") return read_strings(v, key, s.hidden_tools);
    if (key == "propertiesAll") return read_bool(v, key, s.properties_all);
    if (key == "inWindowMenu") return read_bool(v, key, s.in_window_menu);
    if (key == "startTab") return read_bool(v, key, s.start_tab);
    if (key == "dialog") return read_optional_string(v, key, s.dialog);
    if (key == "historyLines") {
        const bool whole = v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
        if (!whole) return type_error(key, v, "a non-negative integer");
        s.history_lines = v.get<std::uint64_t>();
        return std::nullopt;
    }
    if (key == "shortcuts") return read_shortcuts(v, s.shortcuts);
    if (key == "theme") return read_word(v, key, THEME_WORDS, s.theme);
    if (key == "animations") return read_word(v, key, ANIMATION_WORDS, s.animations);
    if (key == "saveFormat") return read_word(v, key, SAVE_FORMAT_WORDS, s.save_format);
    if (key == "saveVersion") return read_string(v, key, s.save_version);
    if (key == "recentFiles") return read_strings(v, key, s.recent_files);
    if (key == "lastLispDir") return read_optional_string(v, key, s.last_lisp_dir);
    if (key == "lastPgpDir") return read_optional_string(v, key, s.last_pgp_dir);
    return std::nullopt;
}

json optional_text(const std::optional<std::string>& s) { return s ? json(*s) : json(nullptr); }

}  // namespace

std::expected<UiState, std::string> UiState::from_json(const json& o) {
    if (!o.is_object()) return std::unexpected(fmt::format("invalid type: {}, expected struct UiState", o.type_name()));
    UiState s;
    for (const auto& [key, value] : o.items())
        if (auto e = read_key(key, value, s)) return std::unexpected(*e);
    return s;
}

json UiState::to_json() const {
    json out = json::object();
    out["docking"] = docking::write(docking);
    out["interfaceLanguage"] = interface_language;
    out["showToolsets"] = show_toolsets;
    out["showPalettes"] = show_palettes;
    out["showToolbar"] = show_toolbar;
    out["showFileTabs"] = show_file_tabs;
    out["showStatusBar"] = show_status_bar;
    out["showCommandLine"] = show_command_line;
    out["showViewcube"] = show_viewcube;
    out["showLayerList"] = show_layer_list;
    out["systemCursor"] = system_cursor;
    out["toolsetTab"] = toolset_tab;
    out["collapsedGroups"] = collapsed_groups;
    out["hiddenTools"] = hidden_tools;
    out["propertiesAll"] = properties_all;
    out["inWindowMenu"] = in_window_menu;
    out["startTab"] = start_tab;
    out["dialog"] = optional_text(dialog);
    out["historyLines"] = history_lines;
    out["shortcuts"] = shortcuts;
    out["theme"] = theme;
    out["animations"] = animations;
    out["saveFormat"] = save_format;
    out["saveVersion"] = save_version;
    out["recentFiles"] = recent_files;
    out["lastLispDir"] = optional_text(last_lisp_dir);
    out["lastPgpDir"] = optional_text(last_pgp_dir);
    return out;
}

void UiState::note_recent(const std::string& path) {
    std::erase(recent_files, path);
    recent_files.insert(recent_files.begin(), path);
    if (recent_files.size() > RECENT_FILES_CAP) recent_files.resize(RECENT_FILES_CAP);
}

std::optional<std::string> validate_docking(const docking::Workspace& w) {
    if (auto ok = docking::validate(w); !ok) return ok.error();
    return std::nullopt;
}

}  // namespace quorvane::ui
