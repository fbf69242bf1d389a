#include "quorvane/doc/entities/face3d.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

std::vector<std::pair<geom::Vec3, geom::Vec3>> Face3d::visible_edges() const {
    std::vector<std::pair<geom::Vec3, geom::Vec3>> out;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const geom::Vec3& a = corners[k];
        const geom::Vec3& b = corners[(k + 1) % corners.size()];
        const bool hidden = (hidden_edges >> k) & 1u;
        // Exact comparison: a NaN corner makes the edge count as drawn.
        if (!hidden && !(a == b)) out.emplace_back(a, b);
    }
    return out;
}

}  // namespace quorvane::doc

namespace quorvane::doc {

void transform(Face3d& k, const Xform& x) {
    for (geom::Vec3& p : k.corners) p = x.point(p);
}

void scale_heights(Face3d& k, const ZScale& z) {
    for (geom::Vec3& p : k.corners) z.apply(p);
}

void grips(const Face3d& k, std::vector<geom::Vec2>& out) {
    for (const geom::Vec3& p : k.corners) out.push_back(p.xy());
}

void prims(const Face3d& k, std::vector<Prim>& out) {
    for (const auto& [a, b] : k.visible_edges()) out.push_back(Prim::line(a.xy(), b.xy()));
}

}  // namespace quorvane::doc
