// Bulged polylines: chains of vertices whose pieces are straight or circular arcs.
//
// Lightweight polylines, hatch boundary loops and region loops are all this
// shape. A vertex's bulge, tan(theta / 4) of the included angle, describes the
// piece that starts at it (positive counter-clockwise). `Segment` is one piece
// with its direction of travel; the measures here (length, signed area,
// centroid, box, tessellation) ignore widths.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

// A bulge below this magnitude is a straight piece.
inline constexpr double BULGE_EPS = 1e-12;

struct PolyVertex {
    Vec2 p;
    double bulge = 0.0;
    double start_width = 0.0;
    double end_width = 0.0;

    bool operator==(const PolyVertex&) const = default;

    static constexpr std::string_view record_name = "PolyVertex";
    static constexpr auto fields() {
        return record::fields(record::field("p", &PolyVertex::p),
                              record::field("bulge", &PolyVertex::bulge, record::dflt),
                              record::field("start_width", &PolyVertex::start_width, record::dflt),
                              record::field("end_width", &PolyVertex::end_width, record::dflt));
    }
};

// An arc piece: `arc` always runs counter-clockwise from start to end; `ccw` says
// whether the piece is travelled that way or backwards, from end to start.
struct ArcSeg {
    Arc arc;
    bool ccw = true;

    bool operator==(const ArcSeg&) const = default;
};

// One piece of a polyline: a line travelled from a to b, or an arc piece.
struct Segment {
    std::variant<Line, ArcSeg> kind;

    static Segment line(Vec2 a, Vec2 b) { return {Line{a, b}}; }
    static Segment arc(const Arc& arc, bool ccw) { return {ArcSeg{arc, ccw}}; }

    const Line* as_line() const { return std::get_if<Line>(&kind); }
    const ArcSeg* as_arc() const { return std::get_if<ArcSeg>(&kind); }

    // Ends in the direction of travel.
    Vec2 start() const;
    Vec2 end() const;
    // The point at the fraction t of the piece along its travel (t not clamped).
    Vec2 at(double t) const;
    // Unit direction of travel at t; (0, 0) for a degenerate piece.
    Vec2 tangent(double t) const;
    // Appends the points of the piece in its direction of travel.
    void tessellate(double tolerance, std::vector<Vec2>& out) const;

    bool operator==(const Segment&) const = default;
};

// The arc of the bulged piece from a to b with its direction of travel; none when
// the piece is straight or degenerate.
std::optional<ArcSeg> bulge_to_arc(Vec2 a, Vec2 b, double bulge);

// Signed area of the closed polygon through the points, counter-clockwise positive;
// 0 for fewer than three points.
double shoelace(std::span<const Vec2> points);

struct Polyline {
    std::vector<PolyVertex> vertices;
    // When closed, the last vertex's bulge shapes the piece back to the first.
    bool closed = false;

    static Polyline from_points(std::span<const Vec2> points, bool closed);

    // The pieces in vertex order, the closing piece last; pieces with coincident
    // ends and no bulge are dropped.
    std::vector<Segment> segments() const;
    double len() const;
    // Signed area, counter-clockwise positive. An open polyline counts the straight
    // return from its last vertex to its first.
    double area() const;
    // Centroid of the enclosed area; none when that area is (relatively) zero.
    std::optional<Vec2> centroid() const;
    Bounds2 bounds() const;
    // The chain of points along the whole polyline. Pieces are tessellated in full
    // while `budget` lasts (each one reduces it by its point count, not below 0);
    // after that each piece contributes only its ends. One budget can thus be
    // shared by many polylines to bound the work on a drawing.
    std::vector<Vec2> tessellate_within(std::size_t& budget, double tolerance) const;

    bool operator==(const Polyline&) const = default;
};

}  // namespace quorvane::geom
