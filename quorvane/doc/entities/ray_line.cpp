#include "quorvane/doc/entities/ray_line.hpp"

namespace quorvane::doc {

namespace {

// Unit direction in the plane; (0, 0) when too short to have one.
geom::Vec2 unit(geom::Vec2 v) {
    const double len = v.len();
    return len > 1e-9 ? v / len : geom::Vec2{};
}

}  // namespace

void transform(RayLine& k, const Xform& x) {
    k.base = x.point(k.base);
    const geom::Vec2 d = unit(x.vec(k.dir.xy()));
    k.dir = {d.x, d.y, 0.0};
}

void scale_heights(RayLine& k, const ZScale& z) { z.apply(k.base); }

void grips(const RayLine& k, std::vector<geom::Vec2>& out) {
    out.push_back(k.base.xy());
    out.push_back(k.base.xy() + k.dir.xy());
}

void prims(const RayLine& k, bool ray, std::vector<Prim>& out) {
    out.push_back({Prim::RayLine{k.base.xy(), unit(k.dir.xy()), ray}});
}

}  // namespace quorvane::doc
