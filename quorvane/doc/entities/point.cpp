#include "quorvane/doc/entities/point.hpp"

namespace quorvane::doc {

// The angle is kept: it orients a display symbol, not geometry.
void transform(Point& k, const Xform& x) { k.p = x.point(k.p); }

void scale_heights(Point& k, const ZScale& z) { z.apply(k.p); }

void grips(const Point& k, std::vector<geom::Vec2>& out) { out.push_back(k.p.xy()); }

void prims(const Point& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.p.xy())); }

}  // namespace quorvane::doc
