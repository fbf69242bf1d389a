#include "quorvane/doc/ellipse.hpp"

#include <cmath>

namespace quorvane::doc {

namespace {

// A sweep this close to none or to a full turn is the closed ellipse, whose
// parameters are kept as they are.
bool closed_sweep(double start, double end) {
    const double sweep = end - start;
    if (!std::isfinite(sweep)) return true;
    const double n = geom::norm_angle(sweep);
    return n <= 1e-9 || geom::TAU - n <= 1e-9;
}

}  // namespace

// `ratio` is kept, so under a non-uniform matrix the result is the ellipse on
// the mapped major axis; the arc ends are found again by their mapped points.
void transform(Ellipse& k, const Xform& x) {
    const geom::Ellipse old = k.curve();
    k.center = x.point(k.center);
    const geom::Vec2 major = x.vec(k.major.xy());
    k.major = {major.x, major.y, 0.0};
    if (closed_sweep(k.start, k.end)) return;
    const geom::Vec2 s = x.point(old.point_at(k.start));
    const geom::Vec2 e = x.point(old.point_at(k.end));
    const geom::Ellipse fresh{k.center.xy(), major, k.ratio, 0.0, geom::TAU};
    k.start = fresh.param_of(x.mirror ? e : s);
    k.end = fresh.param_of(x.mirror ? s : e);
}

void scale_heights(Ellipse& k, const ZScale& z) { z.apply(k.center); }

// An elliptical arc has the same five grips as the full ellipse.
void grips(const Ellipse& k, std::vector<geom::Vec2>& out) {
    const geom::Vec2 c = k.center.xy();
    const geom::Vec2 major = k.major.xy();
    const geom::Vec2 minor = major.perp() * k.ratio;
    out.insert(out.end(), {c, c + major, c + minor, c - major, c - minor});
}

void prims(const Ellipse& k, std::vector<Prim>& out) { out.push_back({Prim::Ellipse{k.curve()}}); }

}  // namespace quorvane::doc
