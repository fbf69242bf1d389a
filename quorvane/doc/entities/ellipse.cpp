#include "quorvane/doc/entities/ellipse.hpp"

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

// The kernel's transform finds the image's own axes, so a non-uniform matrix
// gives the ellipse it really draws, with its new ratio and arc ends. A closed
// ellipse keeps its stored parameters, which only say where it starts.
void transform(Ellipse& k, const Xform& x) {
    const geom::Ellipse image = k.curve().transformed(x.m);
    k.center = x.point(k.center);
    k.major = {image.major.x, image.major.y, 0.0};
    k.ratio = image.ratio;
    if (closed_sweep(k.start, k.end)) return;
    k.start = image.start;
    k.end = image.end;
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
