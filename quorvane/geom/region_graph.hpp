// The planar graph behind boundary detection (hatch picking, BOUNDARY, REGION).
//
// Callers flatten every curve into a polyline and first pass the polylines
// through `snap_ends` (region_snap.hpp). `build_gap` then splits every segment at its
// crossings, welds coincident points into vertices and bridges small gaps between
// dangling ends. The faces, islands and outlines are read from the resulting
// `Graph` (region.hpp). Every step has a work limit: building gives up with no
// graph, snapping and bridging stop early and keep what they did.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorvane/geom/vec.hpp"

namespace quorvane::geom::region {

using Polyline = std::vector<Vec2>;

// An edge of the graph as (smaller vertex index, larger vertex index).
using EdgeKey = std::pair<std::size_t, std::size_t>;

struct EdgeKeyHash {
    std::size_t operator()(const EdgeKey& k) const noexcept {
        return std::hash<std::size_t>{}(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};

inline EdgeKey edge_key(std::size_t a, std::size_t b) { return a < b ? EdgeKey{a, b} : EdgeKey{b, a}; }

struct Graph {
    std::vector<Vec2> vertices;
    // Neighbours per vertex, in the order their edges were added (this order
    // breaks ties when faces are walked); never the vertex itself, never twice.
    std::vector<std::vector<std::size_t>> adjacency;
    // (vertex of a kept segment's start, source polyline index), one per segment:
    // tells which polylines make up a connected component.
    std::vector<std::pair<std::size_t, std::size_t>> starts;
    // Source polyline of the piece that first created each edge; bridges inherit
    // the source of the edge they extend. Only looked up, never iterated.
    std::unordered_map<EdgeKey, std::size_t, EdgeKeyHash> edge_sources;
};

// One straight piece of an input polyline.
struct LineSeg {
    Vec2 start;
    Vec2 end;
};

// Hard limits that keep detection bounded on any drawing.
inline constexpr std::size_t MAX_SEGMENTS = 60'000;

// The planar graph of the polylines: segments split at their crossings, points
// closer than the merge tolerance welded, dangling ends within the gap tolerance
// joined. None when nothing usable is drawn or a work limit is exceeded.
std::optional<Graph> build_gap(std::span<const Polyline> polylines, double merge_tol, double gap_tol);

// Intersects segments i and j and appends the crossing's position (0 at a
// segment's start, 1 at its end) to the split list of each. Parallel segments,
// including overlapping collinear ones, are left alone; so are bad indices.
void split_pair(std::span<const LineSeg> segments, std::vector<std::vector<double>>& splits, std::size_t i,
                std::size_t j);

}  // namespace quorvane::geom::region
