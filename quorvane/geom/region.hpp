// Closed boundaries found in drawn curves: the boundary around a picked point with
// the islands inside it (boundary hatching, BOUNDARY, REGION), the loop around a
// point, the outer outline of a figure, and a point well inside a polygon (to pick
// a boundary again when an associative hatch is refilled).
//
// Callers flatten their curves into polylines and pass them through `snap_ends`
// first. Each call builds its own region graph from them, with the merge tolerance
// (points this close weld) and the gap tolerance (dangling ends this close are
// joined). Nothing here reports errors: a boundary that cannot be found, or a
// search that exceeds its work limits, simply gives no result.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "quorvane/geom/region_graph.hpp"

namespace quorvane::geom::region {

struct Island {
    std::vector<Vec2> boundary;  // counter-clockwise
    // Source polylines of the island's whole connected component, ascending.
    std::vector<std::size_t> sources;

    bool operator==(const Island&) const = default;
};

struct RegionBoundary {
    std::vector<Vec2> outer;  // the loop around the pick point, counter-clockwise
    std::vector<Island> islands;
    // Source polylines of the outer loop's edges, ascending, without duplicates.
    std::vector<std::size_t> sources;

    bool operator==(const RegionBoundary&) const = default;
};

// The boundary around `pick`, its islands and the polylines it is made of.
std::optional<RegionBoundary> boundary_at_gap(std::span<const Polyline> polylines, Vec2 pick, double merge_tol,
                                              double gap_tol);

// Only the loop around `pick`, counter-clockwise.
std::optional<std::vector<Vec2>> enclosing_loop_gap(std::span<const Polyline> polylines, Vec2 pick,
                                                    double merge_tol, double gap_tol);

// The outer outline of a figure that forms one connected piece, counter-clockwise.
// None when the closed parts form more than one piece or there is no closed part.
std::optional<std::vector<Vec2>> outline(std::span<const Polyline> polylines, double merge_tol, double gap_tol);

// A point well inside the closed polygon (last point joined to the first): the
// middle of the widest inside span over a few horizontal scan lines.
std::optional<Vec2> interior_point(std::span<const Vec2> polygon);

}  // namespace quorvane::geom::region
