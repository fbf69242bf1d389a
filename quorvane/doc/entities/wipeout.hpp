// Wipeout entities: a polygon that hides what is drawn behind it.
//
// The boundary may be stored open or closed (its last point repeating the
// first); both forms come from files. Vertex indices count distinct vertices,
// so the repeated closing point is never addressed on its own.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct Wipeout {
    std::vector<geom::Vec2> boundary;

    // At least two points and the last equal to the first (a NaN never equals).
    bool is_closed() const;
    std::size_t distinct_vertices() const;
    // The boundary with its first point repeated at the end when it is not
    // closed already; fewer than two points are returned as they are.
    std::vector<geom::Vec2> closed_boundary() const;
    // Moves one distinct vertex, keeping a closed boundary closed. False, with
    // nothing changed, for an index beyond the distinct vertices or a point that
    // is not finite.
    bool set_vertex(std::size_t index, geom::Vec2 p);

    bool operator==(const Wipeout&) const = default;

    static constexpr std::string_view record_name = "Wipeout";
    static constexpr auto fields() { return record::fields(record::field("boundary", &Wipeout::boundary)); }
};

}  // namespace quorvane::doc
