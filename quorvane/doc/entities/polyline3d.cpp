#include "quorvane/doc/entities/polyline3d.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

void transform(Polyline3d& k, const Xform& x) {
    for (geom::Vec3& p : k.points) p = x.point(p);
}

void scale_heights(Polyline3d& k, const ZScale& z) {
    for (geom::Vec3& p : k.points) z.apply(p);
}

void grips(const Polyline3d& k, std::vector<geom::Vec2>& out) {
    for (const geom::Vec3& p : k.points) out.push_back(p.xy());
}

// Coincident points still give their (zero-length) piece: the list mirrors the
// stored pairs one for one.
void prims(const Polyline3d& k, std::vector<Prim>& out) {
    for (std::size_t i = 1; i < k.points.size(); ++i)
        out.push_back(Prim::line(k.points[i - 1].xy(), k.points[i].xy()));
    if (k.closed && !k.points.empty()) out.push_back(Prim::line(k.points.back().xy(), k.points.front().xy()));
}

}  // namespace quorvane::doc
