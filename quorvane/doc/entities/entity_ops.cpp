#include "quorvane/doc/entities/entity_ops.hpp"

#include <cmath>

namespace quorvane::doc {

Xform::Xform(const geom::Mat3& matrix) : m(matrix) {
    const auto& c = m.m;
    det = c[0] * c[3] - c[1] * c[2];
    s = std::sqrt(std::fabs(det));
    rot = geom::norm_angle(std::atan2(c[1], c[0]));
    mirror = det < 0.0;
}

geom::Vec3 Xform::point(geom::Vec3 p) const {
    const geom::Vec2 q = m.apply({p.x, p.y});
    return {q.x, q.y, p.z};
}

geom::Vec2 midpoint(geom::Vec2 a, geom::Vec2 b) { return geom::Vec2::mid(a, b); }

double arc_mid_angle(double start, double end) {
    const double s = geom::norm_angle(start);
    const double e = geom::norm_angle(end);
    const double sweep = geom::norm_angle(e - s);
    return sweep > 1e-9 ? s + sweep / 2.0 : s + geom::PI;
}

}  // namespace quorvane::doc
