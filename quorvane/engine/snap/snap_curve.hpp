// The curve a deferred perpendicular or tangent is attached to, and the record a
// prompt keeps until the other end of its segment is known. A deferred snap is a
// plain value: it travels from the snap search to the command and back into the
// resolution of the segment.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "quorvane/engine/snap/snap_math.hpp"
#include "quorvane/geom/curve.hpp"

namespace quorvane::engine::snap {

struct SnapCurve {
    struct Line {
        Vec2 a;
        Vec2 b;
        bool operator==(const Line&) const = default;
    };
    struct Circle {
        Vec2 center;
        double radius = 0.0;
        bool operator==(const Circle&) const = default;
    };
    // Counter-clockwise from start to end, both normalised.
    struct Arc {
        Vec2 center;
        double radius = 0.0;
        double start = 0.0;
        double end = 0.0;
        bool operator==(const Arc&) const = default;
    };

    std::variant<Line, Circle, Arc> shape;

    // Points of the curve where a line from `from` meets it at a right angle. A
    // line gives the foot on its infinite line; from a circle's centre every
    // direction is square, so the one toward `hint` is taken.
    std::vector<Vec2> perpendiculars(Vec2 from, Vec2 hint) const;
    // Whether a point found on an arc's full circle lies on the arc itself.
    bool contains(Vec2 p) const;
    // A circle or an arc.
    bool circular() const { return !std::holds_alternative<Line>(shape); }
    // The full circle of a circle or an arc, with the radius made non-negative; a
    // line gives a circle of radius 0 at its start.
    geom::Circle circle() const;
    bool operator==(const SnapCurve&) const = default;
};

struct DeferredSnap {
    SnapCurve curve;
    Vec2 pick;               // the point of the object nearest the cursor when picked
    std::uint32_t mode = 0;  // perpendicular (128) or tangent (256)
    bool operator==(const DeferredSnap&) const = default;
};

}  // namespace quorvane::engine::snap
