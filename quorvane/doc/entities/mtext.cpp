#include "quorvane/doc/entities/mtext.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {

// Unlike a single-line text, an MText turns with the matrix also when it is
// mirrored.
void transform(MText& k, const Xform& x) {
    k.insert = x.point(k.insert);
    k.height *= x.s;
    k.width *= x.s;
    if (k.columns) {
        k.columns->gutter *= x.s;
        k.columns->height *= x.s;
        for (double& h : k.columns->heights) h *= x.s;
    }
    k.rotation = geom::norm_angle(k.rotation + x.rot);
}

void scale_heights(MText& k, const ZScale& z) { z.apply(k.insert); }

void grips(const MText& k, std::vector<geom::Vec2>& out) { out.push_back(k.insert.xy()); }

void prims(const MText& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.insert.xy())); }

}  // namespace quorvane::doc
