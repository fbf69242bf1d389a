#include "quorvane/doc/entities/text.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {

geom::Vec3 Text::anchor() const {
    const bool at_insert = (halign == HAlign::Left && valign == VAlign::Baseline) || halign == HAlign::Aligned ||
                           halign == HAlign::Fit;
    if (at_insert || !align_pt) return insert;
    return *align_pt;
}

// A mirrored text keeps its rotation so that it still reads left to right.
void transform(Text& k, const Xform& x) {
    k.insert = x.point(k.insert);
    if (k.align_pt) k.align_pt = x.point(*k.align_pt);
    k.height *= x.s;
    k.rotation = geom::norm_angle(x.mirror ? k.rotation : k.rotation + x.rot);
}

void scale_heights(Text& k, const ZScale& z) {
    z.apply(k.insert);
    if (k.align_pt) z.apply(*k.align_pt);
}

void grips(const Text& k, std::vector<geom::Vec2>& out) { out.push_back(k.anchor().xy()); }

void prims(const Text& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.insert.xy())); }

}  // namespace quorvane::doc
