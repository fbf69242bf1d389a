#pragma once
// The dock's sizes that the layout arithmetic reads. The drawing adds its colours, flags
// and texts to the same style.

#include <cmath>
#include <optional>

namespace ostrel::ui::docking {

struct DockStyle {
    float header_height = 26.0F;
    float divider_width = 4.0F;
    std::optional<float> dock_gap;
    float min_panel = 40.0F;
    float iconic_min = 36.0F;
    float iconic_max = 240.0F;
    bool mirrored = false;

    // Finite sizes up to 4096 and an iconic minimum not above its maximum.
    bool valid() const {
        auto ok = [](float v) { return std::isfinite(v) && v >= 0.0F && v <= 4096.0F; };
        return ok(header_height) && ok(divider_width) && (!dock_gap || ok(*dock_gap)) && ok(min_panel) &&
               ok(iconic_min) && ok(iconic_max) && iconic_min <= iconic_max;
    }
};

}  // namespace ostrel::ui::docking
