#include "quorvane/doc/tolerance.hpp"

#include <cmath>

#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {

namespace {

// The frame's direction angle; 0 when `dir` gives none.
double direction_angle(geom::Vec3 dir) {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !(std::hypot(dir.x, dir.y) > 1e-12)) return 0.0;
    return geom::norm_angle(std::atan2(dir.y, dir.x));
}

}  // namespace

void transform(Tolerance& k, const Xform& x) {
    k.insert = x.point(k.insert);
    // A mirrored frame keeps reading along its own direction.
    const double angle = geom::norm_angle(x.mirror ? direction_angle(k.dir) : direction_angle(k.dir) + x.rot);
    k.dir = {std::cos(angle), std::sin(angle), 0.0};
}

void scale_heights(Tolerance& k, const ZScale& z) { z.apply(k.insert); }

void grips(const Tolerance& k, std::vector<geom::Vec2>& out) { out.push_back(k.insert.xy()); }

void prims(const Tolerance& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.insert.xy())); }

}  // namespace quorvane::doc
