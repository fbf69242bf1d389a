// The entity operations of the Spline kind, whose record is the kernel's spline.
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

void transform(geom::Spline& k, const Xform& x) { k.transform(x.m); }

// A spline is plan geometry: it stores no z.
void scale_heights(geom::Spline&, const ZScale&) {}

// Fit points when the spline has them, since those are what the user placed.
void grips(const geom::Spline& k, std::vector<geom::Vec2>& out) {
    const auto& pts = k.fit.empty() ? k.control : k.fit;
    out.insert(out.end(), pts.begin(), pts.end());
}

void prims(const geom::Spline& k, std::vector<Prim>& out) { out.push_back({Prim::Spline{k}}); }

}  // namespace quorvane::doc
