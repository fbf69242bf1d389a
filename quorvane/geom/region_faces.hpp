// Reading faces out of the region graph: walking the face on the left of an edge,
// finding the face that encloses a point, connected components, removal of
// dangling strokes and the outside outline of one component.
//
// Faces are walked by always taking the sharpest left turn, so a bounded face
// comes out counter-clockwise and the outside of a component clockwise. Every walk
// has a step limit, and components and pruning use explicit stacks, so no input
// can make them run away or recurse deeply.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "quorvane/geom/region_graph.hpp"

namespace quorvane::geom::region {

// Vertex indices in walking order; the first vertex is not repeated at the end.
using Loop = std::vector<std::size_t>;

// Area enclosed by the closed point list: positive when it runs counter-clockwise.
double signed_area(std::span<const Vec2> pts);

// Even-odd test of `q` against the closed point list (last point joined to the first).
bool contains(std::span<const Vec2> pts, Vec2 q);

// The points of a loop; none when an index is not a vertex.
std::optional<std::vector<Vec2>> points(const Graph& g, const Loop& loop);

// Walks the face on the left of the edge a -> b. None at a dead end with nowhere
// to go, a bad index, or when `step_limit` steps pass without closing.
std::optional<Loop> trace(const Graph& g, std::size_t a, std::size_t b, std::size_t step_limit);

// The counter-clockwise face that encloses `p`, found by casting a ray to the right
// and trying the faces beside the first 64 edges it crosses.
std::optional<Loop> outer_face(const Graph& g, Vec2 p);

// Component number per vertex, numbered in order of each component's lowest vertex.
std::vector<std::size_t> components(const Graph& g);

// The graph with dangling edges removed repeatedly, leaving cycles and the paths
// between them. `starts` and `edge_sources` are not carried over.
Graph prune(const Graph& g);

// The outline around the component of `v`, counter-clockwise. `v` should be the
// component's leftmost (then lowest) vertex, so that the walk starts on the outside.
std::optional<std::vector<Vec2>> outside(const Graph& g, std::size_t v, std::size_t step_limit);

}  // namespace quorvane::geom::region
