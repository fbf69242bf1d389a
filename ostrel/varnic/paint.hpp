// How a path is filled and stroked: the paint, its opacity and the line style.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <memory>

#include "ostrel/varnic/color.hpp"
#include "ostrel/varnic/geometry.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {

struct Stop {
    float offset = 0;
    Color color;
    float opacity = 1;
};

enum class SpreadMethod : std::uint8_t { Pad, Reflect, Repeat };

// Written as an axial shading; only pad spreading is drawn (the shading extends).
struct LinearGradient {
    float x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    Transform transform;
    SpreadMethod spread = SpreadMethod::Pad;
    std::vector<Stop> stops;
    bool anti_alias = false;
};

// From the focal circle (fx, fy, fr) to the end circle (cx, cy, cr).
struct RadialGradient {
    float fx = 0, fy = 0, fr = 0, cx = 0, cy = 0, cr = 1;
    Transform transform;
    SpreadMethod spread = SpreadMethod::Pad;
    std::vector<Stop> stops;
    bool anti_alias = false;
};

// A drawn cell repeated every width by height units.
struct PatternPaint {
    std::shared_ptr<const Stream> stream;
    Transform transform;
    float width = 1, height = 1;
};

using Paint = std::variant<Color, LinearGradient, RadialGradient, PatternPaint>;

// True when a gradient paint has a stop that is not opaque.
bool has_translucent_stop(const Paint& p);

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
