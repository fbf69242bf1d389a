// How a path is filled and stroked: the paint, its opacity and the line style.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "ostrel/varnic/color.hpp"
#include "ostrel/varnic/geometry.hpp"

namespace ostrel::varnic {

using Paint = std::variant<Color>;

struct Fill {
    Paint paint = Color::gray(0);
    float opacity = 1;
    FillRule rule = FillRule::NonZero;
};

struct StrokeDash {
    std::vector<float> array;
    float offset = 0;
};

struct Stroke {
    Paint paint = Color::gray(0);
    float width = 1;
    float miter_limit = 10;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    std::optional<StrokeDash> dash;
    float opacity = 1;
};

// The bounds of the area a stroke covers: the path bounds widened by half the width,
// times the miter limit for miter joins and by the square cap's corner reach.
std::optional<Rect> calculate_stroke_bbox(const Stroke& s, const Path& p);

}  // namespace ostrel::varnic
