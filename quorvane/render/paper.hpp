// The sheet of a layout: the paper its page setup names, in the units the
// layout is drawn in (millimetres for metric paper, inches otherwise), laid
// the way the setup orients it.
#pragma once

#include <optional>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/page_setup.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::paper {

struct Sheet {
    // Paper width and height in drawing units, landscape when the setup says so.
    double width = 0.0;
    double height = 0.0;
    // The drawing area: the whole sheet from the origin.
    geom::Vec2 area_min;
    geom::Vec2 area_max;
};

// None when the setup's paper size is not usable (not finite or not positive).
std::optional<Sheet> sheet(const doc::Drawing& drawing, const doc::PageSetup& setup);

}  // namespace quorvane::render::paper
