// Region entities: a plane area bounded by closed loops, outer boundaries and
// holes.
//
// Which outer loop a hole belongs to is not recorded; the area counts every
// outer loop and takes every hole away. After the region commands change the
// loops, `renest` decides afresh which loops are outer by how deep each one
// lies inside the others. Measures never fail: degenerate or non-finite loops
// give whatever numbers the arithmetic gives.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/hatch_loop.hpp"
#include "quorvane/doc/entities/region_props.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Region {
    std::vector<HatchLoop> loops;

    // Points at most per loop that tessellation spends on full curves.
    static constexpr std::size_t TESSELLATION_BUDGET = 4'000'000;
    // Polygon points that one `renest` may test before it gives up.
    static constexpr std::size_t RENEST_LIMIT = 50'000'000;

    // One closed chain of points per loop, in loop order.
    std::vector<std::vector<geom::Vec2>> tessellate(double tolerance) const;
    // Outer loops add their absolute area, holes take theirs away; arcs are exact.
    double area() const;
    double perimeter() const;
    geom::Bounds2 bounds() const;
    // Every loop's pieces, loop by loop, closing pieces included.
    std::vector<geom::Segment> segments() const;
    // The chord tolerance for measures that must tessellate: relative to the
    // region's size so that huge and tiny regions cost the same.
    double working_tolerance() const;
    RegionProps props() const;
    // Recomputes every loop's `outer` flag: outer exactly when the loop lies
    // inside an even number of the others. False, with nothing changed, when the
    // work limit is reached first.
    bool renest();

    bool operator==(const Region&) const = default;

    static constexpr std::string_view record_name = "Region";
    static constexpr auto fields() { return record::fields(record::field("loops", &Region::loops)); }
};

}  // namespace quorvane::doc
