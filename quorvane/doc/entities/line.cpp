#include "quorvane/doc/entities/line.hpp"

namespace quorvane::doc {

void transform(Line& k, const Xform& x) {
    k.a = x.point(k.a);
    k.b = x.point(k.b);
}

void scale_heights(Line& k, const ZScale& z) {
    z.apply(k.a);
    z.apply(k.b);
}

void grips(const Line& k, std::vector<geom::Vec2>& out) {
    out.push_back(k.a.xy());
    out.push_back(midpoint(k.a.xy(), k.b.xy()));
    out.push_back(k.b.xy());
}

void prims(const Line& k, std::vector<Prim>& out) { out.push_back(Prim::line(k.a.xy(), k.b.xy())); }

}  // namespace quorvane::doc
