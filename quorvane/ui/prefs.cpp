#include "quorvane/ui/prefs.hpp"

#include <cmath>
#include <filesystem>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/version.hpp"

namespace quorvane::ui {
namespace {

using nlohmann::json;
namespace base = ostrel::base;

template <std::size_t N>
std::optional<std::size_t> word_nocase(std::string_view text, const std::array<std::string_view, N>& words) {
    const auto t = base::trim_unicode(text);
    for (std::size_t i = 0; i < N; ++i)
        if (base::equals_ascii_nocase(t, words[i])) return i;
    return std::nullopt;
}

const json* string_at(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? &*it : nullptr;
}

void apply_recent(UiState& s, const json& o) {
    auto it = o.find("recentFiles");
    if (it == o.end() || !it->is_array()) return;
    std::vector<std::string> list;
    for (const auto& e : *it) {
        if (!e.is_string() || e.get_ref<const std::string&>().empty()) continue;
        if (list.size() == RECENT_FILES_CAP) break;
        list.push_back(e.get<std::string>());
    }
    s.recent_files = std::move(list);
}

void apply_shortcuts(UiState& s, const json& o) {
    auto it = o.find("shortcuts");
    if (it == o.end() || !it->is_object()) return;
    // The overrides the shortcut table accepts: bounded in count and length.
    std::map<std::string, std::string> m;
    for (const auto& [k, v] : it->items()) {
        if (m.size() == 1000) break;
        if (!v.is_string() || k.empty() || k.size() > 64 || v.get_ref<const std::string&>().empty() ||
            v.get_ref<const std::string&>().size() > 64)
            continue;
        m[k] = v.get<std::string>();
    }
    s.shortcuts = std::move(m);
}

}  // namespace

std::optional<SaveFormat> parse_save_format(std::string_view text) {
    auto t = base::trim_unicode(text);
    while (!t.empty() && t.front() == '.') t.remove_prefix(1);
    if (base::equals_ascii_nocase(t, "dxf")) return SaveFormat::Dxf;
    if (base::equals_ascii_nocase(t, "dwg")) return SaveFormat::Dwg;
    return std::nullopt;
}

std::string_view save_format_word(SaveFormat f) { return SAVE_FORMAT_WORDS[static_cast<std::size_t>(f)]; }

std::string suggested_name(SaveFormat f, std::optional<std::string_view> title) {
    const std::string word(save_format_word(f));
    const auto t = title ? base::trim_unicode(*title) : std::string_view{};
    if (t.empty()) return "Drawing." + word;
    const std::string trimmed(t);
    const std::filesystem::path name = std::filesystem::path(trimmed).filename();
    const std::string last = name.string();
    const auto dot = last.rfind('.');
    if (last.empty() || last == ".." || dot == std::string::npos || dot == 0) return trimmed + "." + word;
    const std::string_view ext = std::string_view(last).substr(dot + 1);
    if (ext.size() == 3 && (base::equals_ascii_nocase(ext, "dwg") || base::equals_ascii_nocase(ext, "dxf") ||
                            base::equals_ascii_nocase(ext, "dwt")))
        return trimmed.substr(0, trimmed.size() - ext.size()) + word;
    return trimmed;
}

std::optional<animation::AnimationPref> animation::parse(std::string_view text) {
    if (auto i = word_nocase(text, ANIMATION_WORDS)) return static_cast<AnimationPref>(*i);
    return std::nullopt;
}

std::optional<std::string_view> parse_theme(std::string_view text) {
    if (auto i = word_nocase(text, THEME_WORDS)) return THEME_WORDS[*i];
    return std::nullopt;
}

json SpaceMouseSettings::to_json() const {
    return json{{"enabled", enabled}, {"panSpeed", pan_speed}, {"reverseZoom", reverse_zoom}, {"zoomSpeed", zoom_speed}};
}

std::optional<std::string> SpaceMouseSettings::load(const json& v) {
    if (!v.is_object()) return std::string("invalid type: expected struct Settings");
    SpaceMouseSettings next = *this;
    auto take_number = [&](const char* key, double& out) {
        if (auto it = v.find(key); it != v.end() && it->is_number()) out = it->get<double>();
    };
    auto take_bool = [&](const char* key, bool& out) {
        if (auto it = v.find(key); it != v.end() && it->is_boolean()) out = it->get<bool>();
    };
    take_bool("enabled", next.enabled);
    take_bool("reverseZoom", next.reverse_zoom);
    take_number("panSpeed", next.pan_speed);
    take_number("zoomSpeed", next.zoom_speed);
    auto in_range = [](double x) { return std::isfinite(x) && x >= 0.1 && x <= 3.0; };
    if (!in_range(next.pan_speed) || !in_range(next.zoom_speed))
        return std::string("3D mouse sensitivity must be between 0.1 and 3.0");
    *this = next;
    return std::nullopt;
}

json QuickCalcPrefs::to_json() const { return json{{"ans", ans}, {"history", history}, {"vars", vars}}; }

void QuickCalcPrefs::load(const json& v) {
    if (!v.is_object()) return;
    if (auto it = v.find("vars"); it != v.end() && it->is_object()) {
        json kept = json::object();
        for (const auto& [k, x] : it->items())
            if (!k.empty() && k.size() <= 64 && x.is_number()) kept[k] = x;
        vars = std::move(kept);
    }
    if (auto it = v.find("history"); it != v.end() && it->is_array()) {
        json kept = json::array();
        for (const auto& x : *it)
            if (x.is_string() && kept.size() < 100) kept.push_back(x);
        history = std::move(kept);
    }
    if (auto it = v.find("ans"); it != v.end() && (it->is_number() || it->is_null())) ans = *it;
}

void load_prefs(Prefs p, std::string_view text) {
    const json o = json::parse(text, nullptr, false);
    if (o.is_discarded() || !o.is_object()) return;
    UiState& s = p.state;
    if (auto it = o.find("quickcalc"); it != o.end()) p.quick_calc.load(*it);
    if (auto it = o.find("spacemouse"); it != o.end()) (void)p.space_mouse.load(*it);
    if (const json* v = string_at(o, "theme"))
        if (auto t = parse_theme(v->get_ref<const std::string&>())) s.theme = std::string(*t);
    if (const json* v = string_at(o, "animations"))
        if (auto a = animation::parse(v->get_ref<const std::string&>()))
            s.animations = std::string(ANIMATION_WORDS[static_cast<std::size_t>(*a)]);
    if (const json* v = string_at(o, "interfaceLanguage")) {
        const auto& w = v->get_ref<const std::string&>();
        if (std::find(LANGUAGE_WORDS.begin(), LANGUAGE_WORDS.end(), w) != LANGUAGE_WORDS.end()) s.interface_language = w;
    }
    if (const json* v = string_at(o, "saveFormat"))
        if (auto f = parse_save_format(v->get_ref<const std::string&>())) s.save_format = std::string(save_format_word(*f));
    if (const json* v = string_at(o, "saveVersion"))
        if (auto r = ostrel::dxf::version::parse(v->get_ref<const std::string&>()))
            s.save_version = std::string(ostrel::dxf::version::display(*r));
    apply_recent(s, o);
    if (const json* v = string_at(o, "lispDir"); v != nullptr && !v->get_ref<const std::string&>().empty())
        s.last_lisp_dir = v->get<std::string>();
    if (const json* v = string_at(o, "lastPgpDir"); v != nullptr && !v->get_ref<const std::string&>().empty())
        s.last_pgp_dir = v->get<std::string>();
    apply_shortcuts(s, o);
}

std::string prefs_json(const UiState& s, const QuickCalcPrefs& quick_calc, const SpaceMouseSettings& space_mouse) {
    json o{{"theme", s.theme},
           {"animations", s.animations},
           {"interfaceLanguage", s.interface_language},
           {"saveFormat", s.save_format},
           {"saveVersion", s.save_version},
           {"quickcalc", quick_calc.to_json()}};
    if (space_mouse != SpaceMouseSettings{}) o["spacemouse"] = space_mouse.to_json();
    if (!s.recent_files.empty()) o["recentFiles"] = s.recent_files;
    if (s.last_lisp_dir) o["lispDir"] = *s.last_lisp_dir;
    if (s.last_pgp_dir && !s.last_pgp_dir->empty()) o["lastPgpDir"] = *s.last_pgp_dir;
    if (!s.shortcuts.empty()) o["shortcuts"] = s.shortcuts;
    return o.dump();
}

}  // namespace quorvane::ui
