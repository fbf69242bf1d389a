#include "quorvane/doc/entities/lwpolyline.hpp"

#include <cmath>

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

namespace {

geom::Vec2 segment_midpoint(const geom::Segment& seg) {
    if (const auto* line = seg.as_line()) return midpoint(line->a, line->b);
    // Arc pieces always run counter-clockwise from start to end, whatever the
    // direction of travel, so the mid angle does not depend on it.
    const geom::Arc& arc = seg.as_arc()->arc;
    return arc.center + geom::Vec2::polar(arc_mid_angle(arc.start, arc.end)) * arc.radius;
}

}  // namespace

void transform(LwPolyline& k, const Xform& x) {
    for (geom::PolyVertex& v : k.vertices) {
        v.p = x.point(v.p);
        v.start_width *= x.s;
        v.end_width *= x.s;
        // A mirror reverses the turning sense of every arc piece.
        if (x.mirror) v.bulge = -v.bulge;
    }
    k.const_width *= x.s;
}

void scale_heights(LwPolyline& k, const ZScale& z) { k.elevation = z(k.elevation); }

// Vertices and piece midpoints interleaved. The midpoint after vertex i is that
// of the i-th piece in the piece list, which skips zero-length straight pieces,
// so grip editing sees the list exactly as the pieces are drawn.
void grips(const LwPolyline& k, std::vector<geom::Vec2>& out) {
    const std::vector<geom::Segment> segs = k.outline().segments();
    for (std::size_t i = 0; i < k.vertices.size(); ++i) {
        out.push_back(k.vertices[i].p);
        if (i < segs.size()) out.push_back(segment_midpoint(segs[i]));
    }
}

void prims(const LwPolyline& k, std::vector<Prim>& out) {
    for (geom::Segment& seg : k.outline().segments()) out.push_back({Prim::Seg{std::move(seg)}});
}

}  // namespace quorvane::doc
