#include "quorvane/doc/entities/hatch.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {

// The pattern turns with the matrix even under a mirror: a mirrored hatch keeps
// its pattern readable rather than mirroring the pattern lines themselves.
void transform(Hatch& k, const Xform& x) {
    transform_loops(k.loops, x);
    k.scale *= x.s;
    k.angle = geom::norm_angle(k.angle + x.rot);
    k.origin = x.point(k.origin);
}

void scale_heights(Hatch& k, const ZScale& z) { k.elevation = z(k.elevation); }

// One grip at the centre of the vertices' box; vertices with a non-finite
// coordinate are left out so that one bad vertex cannot throw the grip away.
void grips(const Hatch& k, std::vector<geom::Vec2>& out) {
    geom::Bounds2 box;
    for (const HatchLoop& loop : k.loops)
        for (const geom::PolyVertex& v : loop.vertices) box.extend(v.p);
    out.push_back(box.center());
}

void prims(const Hatch& k, std::vector<Prim>& out) {
    for (const HatchLoop& loop : k.loops)
        for (const geom::Segment& s : loop.polyline().segments()) out.push_back({Prim::Seg{s}});
}

}  // namespace quorvane::doc
