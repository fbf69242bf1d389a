// Where lines, circles and polyline pieces cross.
//
// Snaps, trim and extend, offset, fillets and region work all read the slack
// built in here: a crossing up to 1e-9 of a segment's length beyond its end still
// counts, and a near-touch counts as one tangent point. A line parameter t places
// a point at a + t * (b - a): 0 at a, 1 at b.
#pragma once

#include <optional>
#include <vector>

#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

// A crossing of two infinite lines with its parameter on each.
struct LineHit {
    Vec2 p;
    double t = 0.0;  // on the first line
    double u = 0.0;  // on the second line

    bool operator==(const LineHit&) const = default;
};

// A point on a line with its parameter there.
struct LinePoint {
    Vec2 p;
    double t = 0.0;

    bool operator==(const LinePoint&) const = default;
};

// The crossing of two segments, with a slack of 1e-9 of each one's length at its
// ends; none for parallel (including overlapping collinear) segments.
std::optional<Vec2> line_line(const Line& l1, const Line& l2);
// The crossing of the infinite lines a1-a2 and b1-b2; none when parallel.
std::optional<LineHit> line_line_infinite(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2);
// Where the infinite line through l.a and l.b meets the circle, by increasing t;
// a touching line gives one entry.
std::vector<LinePoint> line_circle(const Line& l, const Circle& c);
// The common points of two circles: none, one where they touch, or two, the one
// to the left of the direction from c1's centre to c2's first.
std::vector<Vec2> circle_circle(const Circle& c1, const Circle& c2);
// The crossings of two polyline pieces. With `ext`, a line piece counts as its
// infinite line and an arc piece as its full circle.
std::vector<Vec2> intersect_segments_ext(const Segment& s1, const Segment& s2, bool ext);

}  // namespace quorvane::geom
