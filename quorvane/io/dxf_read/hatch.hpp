// Reader of HATCH records: pattern and fill, boundary loops with every edge
// turned into bulged polyline vertices (lines and circular arcs exactly,
// elliptic and spline edges as point runs), pattern line families, gradient
// and the program's own origin and background colour.
//
// Tessellating elliptic and spline edges is the costly part, so it runs under
// a point budget shared by every hatch of one file; once the budget is spent
// such edges are read coarsely and the hatch is counted.
#pragma once

#include <cstdint>
#include <optional>

#include "quorvane/doc/entities/hatch.hpp"
#include "quorvane/io/dxf_read/common.hpp"

namespace quorvane::io::dxf_read::hatch {

struct HatchBudget {
    // Curve points the file may still spend on elliptic and spline edges.
    std::uint64_t points = 16'000'000;
    // Hatches with at least one edge read coarsely (saturating).
    std::uint64_t coarse = 0;
};

// The hatch of one record (all its tags, extended data included), or none
// when its boundary structure cannot be followed. A rejected record leaves
// the budget untouched.
std::optional<doc::Hatch> hatch(Tags tags, const RecordView& view, HatchBudget& budget);

}  // namespace quorvane::io::dxf_read::hatch
