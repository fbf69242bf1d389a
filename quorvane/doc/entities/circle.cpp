#include "quorvane/doc/entities/circle.hpp"

#include <cmath>

namespace quorvane::doc {

// A non-uniform matrix scales the radius by the one length factor: a circle
// stays a circle.
void transform(Circle& k, const Xform& x) {
    k.center = x.point(k.center);
    k.radius *= x.s;
}

void scale_heights(Circle& k, const ZScale& z) { z.apply(k.center); }

void grips(const Circle& k, std::vector<geom::Vec2>& out) {
    const geom::Vec2 c = k.center.xy();
    const double r = k.radius;
    out.insert(out.end(), {c, c + geom::Vec2{r, 0.0}, c + geom::Vec2{0.0, r}, c - geom::Vec2{r, 0.0},
                           c - geom::Vec2{0.0, r}});
}

void prims(const Circle& k, std::vector<Prim>& out) {
    out.push_back({Prim::Circle{k.center.xy(), std::fabs(k.radius)}});
}

}  // namespace quorvane::doc
