// Lightweight polylines: planar chains of straight and arc pieces with widths.
//
// The vertices are 2D and lie in the plane at `elevation`; each vertex carries
// the bulge and the widths of the piece that starts at it. The record stores
// whatever it is given (empty chains, negative widths): it is the drawing's
// data, and the code that draws or edits it decides what is usable.
#pragma once

#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/polyline.hpp"

namespace quorvane::doc {

struct LwPolyline {
    std::vector<geom::PolyVertex> vertices;
    // A piece runs from the last vertex back to the first; without it the last
    // vertex's bulge and widths belong to no piece.
    bool closed = false;
    double const_width = 0.0;  // 0: no constant width
    double elevation = 0.0;    // z of the plane of the vertices
    // The linetype pattern runs on through the vertices instead of restarting at each.
    bool plinegen = false;

    // The bulged polyline of the vertices; the elevation is left aside.
    geom::Polyline outline() const { return {vertices, closed}; }

    bool operator==(const LwPolyline&) const = default;

    static constexpr std::string_view record_name = "LwPolyline";
    static constexpr auto fields() {
        return record::fields(record::field("vertices", &LwPolyline::vertices),
                              record::field("closed", &LwPolyline::closed),
                              record::field("const_width", &LwPolyline::const_width, record::dflt),
                              record::field("elevation", &LwPolyline::elevation, record::dflt),
                              record::field("plinegen", &LwPolyline::plinegen, record::dflt));
    }
};

}  // namespace quorvane::doc
