// A closed boundary loop of a hatch or a region.
//
// The loop is a bulged polyline that always closes from its last vertex back
// to its first. Vertex widths are carried only because the vertex record has
// them; they mean nothing for a boundary. `sources` keeps the handles of the
// objects the loop was traced from, so an associative hatch can follow them.
#pragma once

#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/geom/polyline.hpp"

namespace quorvane::doc {

struct Xform;

struct HatchLoop {
    std::vector<geom::PolyVertex> vertices;
    // False for a hole or an island.
    bool outer = false;
    std::vector<Handle> sources;

    // The loop as the closed polyline the geometry kernel measures.
    geom::Polyline polyline() const { return {vertices, true}; }

    bool operator==(const HatchLoop&) const = default;

    static constexpr std::string_view record_name = "HatchLoop";
    static constexpr auto fields() {
        return record::fields(record::field("vertices", &HatchLoop::vertices),
                              record::field("outer", &HatchLoop::outer, record::dflt),
                              record::field("sources", &HatchLoop::sources, record::dflt | record::skip_none));
    }
};

// Maps every loop vertex; a mirror turns every arc the other way round.
void transform_loops(std::vector<HatchLoop>& loops, const Xform& x);

}  // namespace quorvane::doc
