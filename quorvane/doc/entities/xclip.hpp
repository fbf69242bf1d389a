// Clip boundaries of block references.
//
// A clipped reference shows only what lies inside (or, inverted, outside) a
// boundary given in the block definition's coordinates. The boundary keeps
// exactly what the user gave, two rectangle corners or the corners of a
// polygon; `polygon` turns either into the closed polygon that extents, the
// renderer, the clipping commands and the file writers use.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct ClipBoundary {
    // Boundaries with more corners than this are treated as no boundary.
    static constexpr std::size_t MAX_POINTS = 4096;

    // Two opposite rectangle corners, or three or more polygon corners with
    // the first not repeated at the end.
    std::vector<geom::Vec2> points;
    bool enabled = true;
    // Hide what lies inside instead of what lies outside.
    bool inverted = false;

    // The closed polygon, counter-clockwise from the lower left for a
    // rectangle; empty when the boundary cannot give one.
    std::vector<geom::Vec2> polygon() const;

    // Enabled and with a polygon of at least three corners.
    bool active() const;

    bool operator==(const ClipBoundary&) const = default;

    static constexpr std::string_view record_name = "ClipBoundary";
    static constexpr auto fields() {
        // Only the points are required; a boundary read without flags is in force.
        return record::fields(record::field("points", &ClipBoundary::points),
                              record::field("enabled", &ClipBoundary::enabled, record::dflt),
                              record::field("inverted", &ClipBoundary::inverted, record::dflt));
    }
};

}  // namespace quorvane::doc
