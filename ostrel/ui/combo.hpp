#pragma once
// Placement and closing rules of the combo box's drop-down: on which side of its button
// the popup opens, decided once per opening so that the menu does not jump as its
// content changes, and whether the user's interaction moved into the open popup.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "ostrel/ui/memory.hpp"

namespace ostrel::ui::combo {

enum class Align : std::uint8_t { Min, Center, Max };

// Anchor point (x, y) on the button and popup point (x, y) on the popup, made to coincide.
struct Alignment {
    Align anchor_x = Align::Min;
    Align anchor_y = Align::Max;
    Align popup_x = Align::Min;
    Align popup_y = Align::Min;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

inline constexpr Alignment BELOW_START{Align::Min, Align::Max, Align::Min, Align::Min};
inline constexpr Alignment BELOW_END{Align::Max, Align::Max, Align::Max, Align::Min};
inline constexpr Alignment ABOVE_START{Align::Min, Align::Min, Align::Min, Align::Max};
inline constexpr Alignment ABOVE_END{Align::Max, Align::Min, Align::Max, Align::Max};

// The alternative a combo offers its popup: above, on the side the style aligns to.
inline Alignment alternative(bool end_aligned) { return end_aligned ? ABOVE_END : ABOVE_START; }

// What the toolkit knows of the popup this frame.
struct PopupState {
    bool open = false;
    bool shown = false;                           // a response exists, this frame or the last
    Alignment best = BELOW_START;                 // the toolkit's best alignment
    std::optional<float> measured_height;         // the popup's measured height
    std::optional<std::pair<float, float>> anchor;  // the anchor's top and bottom
    float screen_top = 0.0F;
    float screen_bottom = 0.0F;
};

inline float space(const Alignment& a, const PopupState& s) {
    if (a.anchor_y == Align::Min && a.popup_y == Align::Max) return s.anchor->first - s.screen_top;
    if (a.anchor_y == Align::Max && a.popup_y == Align::Min) return s.screen_bottom - s.anchor->second;
    return s.screen_bottom - s.screen_top;
}

inline Align mirror(Align a) {
    if (a == Align::Min) return Align::Max;
    if (a == Align::Max) return Align::Min;
    return a;
}

// The alignment to use and whether it is remembered for this opening.
inline std::pair<Alignment, bool> side(TempMemory& memory, Id popup, const PopupState& s, bool remeasure) {
    const Id key = derive_id(popup, "ostrel-side");
    if (!s.open || !s.shown) {
        memory.remove<Alignment>(key);
        return {s.best, false};
    }
    if (auto kept = memory.get<Alignment>(key)) return {*kept, true};
    if (remeasure) return {s.best, false};
    Alignment a = s.best;
    if (s.measured_height && s.anchor && *s.measured_height > space(a, s)) {
        Alignment flipped{a.anchor_x, mirror(a.anchor_y), a.popup_x, mirror(a.popup_y)};
        if (space(flipped, s) > space(a, s)) a = flipped;
    }
    memory.insert(key, a);
    return {a, true};
}

// Whether a press or click this frame landed in the popup's area, edges included, or the
// focused widget lies inside the popup.
inline bool moved_into(bool pressed_or_clicked, std::optional<std::array<float, 2>> pointer,
                       std::optional<std::array<float, 4>> popup_rect, bool focus_in_popup) {
    if (pressed_or_clicked && pointer && popup_rect) {
        const auto& r = *popup_rect;
        const auto& p = *pointer;
        if (r[0] <= p[0] && p[0] <= r[2] && r[1] <= p[1] && p[1] <= r[3]) return true;
    }
    return focus_in_popup;
}

}  // namespace ostrel::ui::combo
