// Laying out a feature control frame: its frame text turned into border lines,
// symbol line work and placed texts in drawing coordinates, with the box of
// the whole frame. Texts are not measured here: the caller passes the width
// function of the font it draws with. Also the drawing of each frame-font
// symbol in the unit square.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane/doc/gdt/gdt_symbol.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc::gdt {

namespace prim {
// Open, closed only where the last point repeats the first.
struct Polyline {
    std::vector<geom::Vec2> points;
    bool operator==(const Polyline&) const = default;
};
struct Circle {
    double radius = 0.0;
    geom::Vec2 centre;
    bool operator==(const Circle&) const = default;
};
// Counter-clockwise from `start` to `end`, radians.
struct Arc {
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    geom::Vec2 centre;
    bool operator==(const Arc&) const = default;
};
// Filled.
struct Triangle {
    std::array<geom::Vec2, 3> corners;
    bool operator==(const Triangle&) const = default;
};
}  // namespace prim

struct GdtPrim : std::variant<prim::Polyline, prim::Circle, prim::Arc, prim::Triangle> {
    using Polyline = prim::Polyline;
    using Circle = prim::Circle;
    using Arc = prim::Arc;
    using Triangle = prim::Triangle;
    using variant::variant;
    bool operator==(const GdtPrim& o) const {
        return static_cast<const variant&>(*this) == static_cast<const variant&>(o);
    }
};

// A text placed in the drawing; `pos` is the left end of its baseline.
struct GdtText {
    std::string text;
    geom::Vec2 pos;
    double height = 0.0;
    double angle = 0.0;  // radians
    bool operator==(const GdtText&) const = default;
};

struct GdtLayout {
    // The border segments, each a polyline of two points.
    std::vector<GdtPrim> lines;
    std::vector<GdtPrim> symbols;
    std::vector<GdtText> texts;
    geom::Bounds2 bounds;
};

// The width of a text at a height.
using MeasureText = std::function<double(std::string_view text, double height)>;

// Lays the frame out with its first row's left end, halfway up, at (x, y),
// turned by `angle`. Unusable sizes, angles and points fall back to usable
// ones; it never fails.
GdtLayout layout_frame(std::string_view frame_text, const MeasureText& measure, double x, double y, double angle,
                       double height, double gap);

// The symbol's drawing in the unit square (a few points lie slightly outside).
std::vector<GdtPrim> symbol_prims(GdtSymbol s);

// The primitive with every point mapped, radii times `scale` and arc angles
// increased by `angle`.
GdtPrim map_prim(const GdtPrim& p, const std::function<geom::Vec2(geom::Vec2)>& map, double scale, double angle);

}  // namespace quorvane::doc::gdt
