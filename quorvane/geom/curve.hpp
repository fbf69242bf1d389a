// The simple curves: straight pieces, circles, circular arcs and ellipses.
//
// Entities are broken into these shapes for snapping, selection, trimming,
// intersections, extents and drawing, and drawing commands build them from
// picked points. Each curve answers its nearest point, its box and a chain of
// points within a chord tolerance (appended to the caller's list, so a whole
// drawing can be collected without intermediate lists; at most 4096 chords per
// curve). Arcs and elliptical arcs always run counter-clockwise from start to end.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

struct Line {
    Vec2 a;
    Vec2 b;

    // Unit direction from a to b; (0, 0) for a piece too short to have one.
    Vec2 dir() const { return (b - a).normalized(); }
    // Foot of the perpendicular from p on the infinite line (not clamped to the piece).
    Vec2 project(Vec2 p) const;
    // Distance from p to the piece itself.
    double dist(Vec2 p) const;
    Bounds2 bounds() const { return Bounds2::from_points({a, b}); }

    bool operator==(const Line&) const = default;
};

struct Circle {
    Vec2 center;
    double radius = 0.0;

    // The circle with p and q at the ends of a diameter.
    static Circle from_2_points(Vec2 p, Vec2 q);
    // The circle through three points; none when they are collinear or not finite.
    static std::optional<Circle> from_3_points(Vec2 p1, Vec2 p2, Vec2 p3);
    // The common tangent lines as (point on c1, point on c2): external ones first.
    static std::vector<std::pair<Vec2, Vec2>> common_tangents(const Circle& c1, const Circle& c2);

    // Points where a line from p touches the circle; empty when p is not outside.
    std::vector<Vec2> tangent_points(Vec2 p) const;
    // Nearest point of the circle; the point at angle 0 when p is the centre.
    Vec2 closest(Vec2 p) const;
    Bounds2 bounds() const;
    // Appends the whole circle from angle 0; the last point repeats the first.
    void tessellate(double tolerance, std::vector<Vec2>& out) const;

    bool operator==(const Circle&) const = default;
};

struct Arc {
    Vec2 center;
    double radius = 0.0;
    double start = 0.0;  // radians, normally in [0, 2*pi)
    double end = 0.0;    // equal to start (within 1e-9) means the full circle

    // An arc with both angles normalised into [0, 2*pi) and a non-negative radius.
    static Arc make(Vec2 center, double radius, double start, double end);
    // The arc from p1 through p2 to p3; none when the points are collinear.
    static std::optional<Arc> from_3_points(Vec2 p1, Vec2 p2, Vec2 p3);
    // Centre c and the radius of s, counter-clockwise from s's angle to e's angle.
    static Arc from_start_center_end(Vec2 s, Vec2 c, Vec2 e);

    double sweep() const;
    Vec2 point_at(double angle) const { return center + Vec2::polar(angle) * radius; }
    Vec2 start_point() const { return point_at(start); }
    Vec2 end_point() const { return point_at(end); }
    Bounds2 bounds() const;
    // Nearest point of the arc; outside the sweep, the nearer end (start on a tie).
    Vec2 closest(Vec2 p) const;
    void tessellate(double tolerance, std::vector<Vec2>& out) const;

    bool operator==(const Arc&) const = default;
};

struct Ellipse {
    Vec2 center;
    Vec2 major;           // centre to the end of the major semi-axis
    double ratio = 1.0;   // minor length / major length
    double start = 0.0;   // parameters, radians
    double end = 0.0;     // a sweep of 1e-9 or less means the full ellipse

    // The major vector turned a quarter turn counter-clockwise and scaled by `ratio`.
    Vec2 minor() const { return major.perp() * ratio; }
    Vec2 point_at(double t) const;
    double sweep() const;

    void tessellate(double tolerance, std::vector<Vec2>& out) const;
    // The image under an affine matrix, again with the longest semi-diameter as
    // major vector and a counter-clockwise parameter range over the same points.
    Ellipse transformed(const Mat3& m) const;
    Bounds2 bounds() const;
    // Nearest point of a fine tessellation: within about 0.001 * |major|.
    Vec2 closest(Vec2 p) const;
    // The parameter of p in the frame where the ellipse is the unit circle; p need
    // not lie on the ellipse.
    double param_of(Vec2 p) const;
    double length() const;
    // Length between the parameters t0 and t0 + dt; 0 for dt <= 0 or non-finite input.
    double arc_length_from(double t0, double dt) const;
    // The parameter reached by walking `length` from `from` (backward when negative);
    // none when the walk is a full perimeter or more, or cannot be done. The result is
    // not normalised and may lie beyond the ellipse's own end.
    std::optional<double> param_at_length(double from, double length) const;

    bool operator==(const Ellipse&) const = default;
};

}  // namespace quorvane::geom
