// How a path is filled and stroked: the paint, its opacity and the line style.
#pragma once

#include <array>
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

// Pad spreading is an axial shading; reflect and repeat are drawn by a PostScript
// function over the drawn object's box.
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

// Colours around a centre, from the start angle to the end angle in degrees (0 to 360,
// counterclockwise from the x axis in gradient space).
struct SweepGradient {
    float cx = 0, cy = 0, start_angle = 0, end_angle = 360;
    Transform transform;
    SpreadMethod spread = SpreadMethod::Pad;
    std::vector<Stop> stops;
    bool anti_alias = false;
};

// One Coons patch: its 12 boundary points in the order of a type 6 shading's data (the
// corner, two controls, the next corner, ... around the patch), a colour and an opacity
// at each of its four corners.
struct MeshPatch {
    std::array<Point, 12> points{};
    std::array<Color, 4> colors{};
    std::array<float, 4> opacities{1, 1, 1, 1};
};

struct MeshGradient {
    std::shared_ptr<const std::vector<MeshPatch>> patches;
    Transform transform;
    bool anti_alias = false;
};

// A drawn cell repeated every width by height units.
struct PatternPaint {
    std::shared_ptr<const Stream> stream;
    Transform transform;
    float width = 1, height = 1;
};

using Paint = std::variant<Color, LinearGradient, RadialGradient, SweepGradient, MeshGradient, PatternPaint>;

// True when a gradient paint has a stop or a mesh corner that is not opaque.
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
