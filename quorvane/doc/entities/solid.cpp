#include "quorvane/doc/entities/solid.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

void transform(Solid& k, const Xform& x) {
    for (geom::Vec3& p : k.corners) p = x.point(p);
}

void scale_heights(Solid& k, const ZScale& z) {
    for (geom::Vec3& p : k.corners) z.apply(p);
}

// In stored order, so that grip index k edits corner k.
void grips(const Solid& k, std::vector<geom::Vec2>& out) {
    for (const geom::Vec3& p : k.corners) out.push_back(p.xy());
}

void prims(const Solid& k, std::vector<Prim>& out) { out.push_back({Prim::Polygon{k.outline()}}); }

}  // namespace quorvane::doc
