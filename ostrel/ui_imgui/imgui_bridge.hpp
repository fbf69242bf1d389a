#pragma once
// The few Dear ImGui gestures the dock is made of, each on an explicit rectangle and id:
// click areas, draggable handles, a divider handle with a range, and text placed in a
// box. Keeping them here keeps the dock's drawing code free of the toolkit's item
// bookkeeping.

#include <imgui.h>

#include <array>
#include <optional>
#include <string_view>

#include "ostrel/ui/docking/model.hpp"
#include "ostrel/ui/docking/render/style.hpp"
#include "ostrel/ui/layout/split_rect.hpp"
#include "ostrel/ui/memory.hpp"

namespace ostrel::ui::docking::imgui {

using geometry::Edges;

ImGuiID im_id(Id id);
ImU32 color(Color32 c);
ImU32 color_scaled(Color32 c, float factor);
Id path_hash(const BoolPath& path);

struct Click {
    bool hovered = false;
    bool held = false;
    bool clicked = false;
    bool double_clicked = false;
    bool secondary = false;
    bool drag_started = false;  // held and moved past the toolkit's drag threshold
};

// A click and drag area; `drag_started` is reported every frame of the drag.
Click click_area(Id id, const Edges& r);

// A divider handle: the movement along its axis this frame, kept within [lo, hi] around
// `position`; 0 when it did not move.
float resize_handle(Id id, const Edges& r, bool horizontal, float lo, float hi, float position, Color32 accent);

// A square grip: the pointer's movement this frame while it is dragged.
std::optional<std::array<float, 2>> drag_grip(Id id, const Edges& r);

// The text when the current font has its first character, else the fallback (the
// toolkit's built-in font has ASCII only).
std::string_view glyph_or(std::string_view text, std::string_view fallback);

void centred_text(const Edges& r, std::string_view text, Color32 c);
// Text at the left of the box (right when mirrored), shortened with "…" when too wide;
// answers whether it was shortened.
bool boxed_text(const Edges& r, std::string_view text, Color32 c, float pad, bool mirrored);
float text_width(std::string_view text);

void outline(const Edges& r, Color32 c, float width);
void fill(const Edges& r, Color32 c);

}  // namespace ostrel::ui::docking::imgui
