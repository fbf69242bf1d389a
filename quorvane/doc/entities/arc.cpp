#include "quorvane/doc/entities/arc.hpp"

#include <cmath>

namespace quorvane::doc {

namespace {

double angle_from(geom::Vec2 c, geom::Vec2 p) { return geom::norm_angle(std::atan2(p.y - c.y, p.x - c.x)); }

}  // namespace

// The end points are mapped and their angles read about the new centre; a
// mirror swaps them so that the arc still runs counter-clockwise.
void transform(Arc& k, const Xform& x) {
    const geom::Vec2 c = k.center.xy();
    const geom::Vec2 s = x.point(c + geom::Vec2::polar(k.start) * k.radius);
    const geom::Vec2 e = x.point(c + geom::Vec2::polar(k.end) * k.radius);
    k.center = x.point(k.center);
    k.radius *= x.s;
    const geom::Vec2 nc = k.center.xy();
    k.start = angle_from(nc, x.mirror ? e : s);
    k.end = angle_from(nc, x.mirror ? s : e);
}

void scale_heights(Arc& k, const ZScale& z) { z.apply(k.center); }

void grips(const Arc& k, std::vector<geom::Vec2>& out) {
    const geom::Vec2 c = k.center.xy();
    const double r = std::fabs(k.radius);
    out.push_back(c + geom::Vec2::polar(geom::norm_angle(k.start)) * r);
    out.push_back(c + geom::Vec2::polar(arc_mid_angle(k.start, k.end)) * r);
    out.push_back(c + geom::Vec2::polar(geom::norm_angle(k.end)) * r);
    out.push_back(c);
}

void prims(const Arc& k, std::vector<Prim>& out) {
    const geom::Arc arc{k.center.xy(), std::fabs(k.radius), geom::norm_angle(k.start), geom::norm_angle(k.end)};
    out.push_back({Prim::Seg{geom::Segment::arc(arc, true)}});
}

}  // namespace quorvane::doc
