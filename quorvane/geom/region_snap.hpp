// Snapping of near-miss ends before boundary detection.
//
// A line drawn to stop on another one often stops a little short of it or runs a
// little past it. Callers run `snap_ends` over their flattened polylines before
// building the region graph, so that such ends still meet the line they aim at:
// each open end is moved onto the nearest other polyline within the gap
// tolerance, and the touch point is inserted into that polyline as a vertex.
#pragma once

#include <span>
#include <vector>

#include "quorvane/geom/region_graph.hpp"

namespace quorvane::geom::region {

// Copies the polylines with open ends snapped onto nearby other polylines (within
// `gap_tol`, unless already within `merge_tol` of one) and the touch points
// inserted into the polylines they landed on. Same length and order as the input.
// Note the order: gap tolerance first, merge tolerance second.
std::vector<Polyline> snap_ends(std::span<const Polyline> polylines, double gap_tol, double merge_tol);

}  // namespace quorvane::geom::region
