#include "quorvane/doc/entities/leader.hpp"

namespace quorvane::doc {

void transform(Leader& k, const Xform& x) {
    for (geom::Vec3& p : k.vertices) p = x.point(p);
}

void scale_heights(Leader& k, const ZScale& z) {
    for (geom::Vec3& p : k.vertices) z.apply(p);
}

void grips(const Leader& k, std::vector<geom::Vec2>& out) {
    for (const geom::Vec3& p : k.vertices) out.push_back(p.xy());
}

void prims(const Leader& k, std::vector<Prim>& out) {
    for (std::size_t i = 1; i < k.vertices.size(); ++i)
        out.push_back(Prim::line(k.vertices[i - 1].xy(), k.vertices[i].xy()));
}

}  // namespace quorvane::doc
