// Filled areas as triangle lists (flat lists of points, three per triangle):
// the even-odd fill of a set of closed rings by a trapezoid sweep that copes
// with holes, overlaps and self-intersections, and the ribbon of a
// lightweight polyline with widths. Both keep within fixed work limits, so a
// hostile ring set or polyline cuts its output short instead of exhausting
// memory or time.
#pragma once

#include <cstddef>
#include <vector>

#include "quorvane/doc/entities/lwpolyline.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::fill {

inline constexpr std::size_t MAX_SWEEP_EDGES = 200'000;
inline constexpr std::size_t MAX_SPLITS = 100'000;
inline constexpr std::size_t MAX_TRIANGLE_POINTS = 6'000'000;
inline constexpr std::size_t POLYLINE_POINT_BUDGET = 4'000'000;

using Ring = std::vector<geom::Vec2>;

struct Triangulation {
    std::vector<geom::Vec2> triangles;
    // A work limit cut the result: too many edges, or too many output points.
    bool truncated = false;
};

// Rings are implicitly closed and may have any orientation.
Triangulation triangulate_evenodd(const std::vector<Ring>& rings);

// Flattens one segment while the budget lasts (lowering it by the points
// added); once it is spent only the segment's two ends are added.
void sample_within(const geom::Segment& segment, std::size_t& budget, std::vector<geom::Vec2>& out, double tolerance);

// One strip per segment, widths linear along the sample points; no joins, no caps.
std::vector<geom::Vec2> wide_polyline(const doc::LwPolyline& polyline, double tolerance);

}  // namespace quorvane::render::fill
