// The preferences: the interface choices kept between runs as one compact JSON
// text (language, theme, animations, save format and release, recent files, the
// last LISP and alias folders, shortcut overrides, the quick calculator's state and
// the 3D mouse settings), and the small lenient parsers behind those choices.
// People type these words, so the parsers trim blanks and ignore letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "quorvane/ui/ui_state.hpp"

namespace quorvane::ui {

enum class SaveFormat : std::uint8_t { Dxf, Dwg };

std::optional<SaveFormat> parse_save_format(std::string_view text);
std::string_view save_format_word(SaveFormat f);
// The file name Save As proposes for a drawing title.
std::string suggested_name(SaveFormat f, std::optional<std::string_view> title);

namespace animation {
enum class AnimationPref : std::uint8_t { System, On, Off };
std::optional<AnimationPref> parse(std::string_view text);
}  // namespace animation

std::optional<std::string_view> parse_theme(std::string_view text);

// The 3D mouse settings the preferences carry.
struct SpaceMouseSettings {
    bool enabled = true;
    double pan_speed = 0.8;
    double zoom_speed = 1.6;
    bool reverse_zoom = false;
    bool operator==(const SpaceMouseSettings&) const = default;
    nlohmann::json to_json() const;
    // Refuses speeds outside 0.1 to 3.0 with its sentence; nothing changes then.
    std::optional<std::string> load(const nlohmann::json& v);
};

// The quick calculator's kept state: variables, history and last answer.
struct QuickCalcPrefs {
    nlohmann::json vars = nlohmann::json::object();
    nlohmann::json history = nlohmann::json::array();
    nlohmann::json ans = nullptr;
    nlohmann::json to_json() const;
    void load(const nlohmann::json& v);
};

struct Prefs {
    UiState& state;
    QuickCalcPrefs& quick_calc;
    SpaceMouseSettings& space_mouse;
};

// Applies a stored preferences text key by key; a text that is not a JSON object
// changes nothing, and a key that does not fit is skipped.
void load_prefs(Prefs p, std::string_view text);
std::string prefs_json(const UiState& state, const QuickCalcPrefs& quick_calc, const SpaceMouseSettings& space_mouse);

}  // namespace quorvane::ui
