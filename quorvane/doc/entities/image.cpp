#include "quorvane/doc/entities/image.hpp"

namespace quorvane::doc {

namespace {

// A pixel vector follows the matrix without its translation; it lies in the plane.
geom::Vec3 map_vector(const Xform& x, geom::Vec3 v) {
    const geom::Vec2 w = x.vec(v.xy());
    return {w.x, w.y, 0.0};
}

}  // namespace

void transform(Image& k, const Xform& x) {
    k.insert = x.point(k.insert);
    k.u = map_vector(x, k.u);
    k.v = map_vector(x, k.v);
}

void scale_heights(Image& k, const ZScale& z) { z.apply(k.insert); }

void grips(const Image& k, std::vector<geom::Vec2>& out) { out.push_back(k.insert.xy()); }

void prims(const Image& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.insert.xy())); }

}  // namespace quorvane::doc
