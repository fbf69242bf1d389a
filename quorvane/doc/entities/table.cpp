#include "quorvane/doc/entities/table.hpp"

#include "quorvane/doc/entities/table_parts.hpp"

namespace quorvane::doc {

namespace {

void scale_all(std::vector<double>& values, double s) {
    for (double& v : values) v *= s;
}

// The break's offsets are displacements between parts, not points.
void transform_breaks(TableBreak& b, const Xform& x) {
    b.height *= x.s;
    b.spacing *= x.s;
    scale_all(b.heights, x.s);
    for (geom::Vec2& o : b.offsets) o = x.vec(o);
}

}  // namespace

void transform(Table& k, const Xform& x) {
    if (k.breaks) transform_breaks(*k.breaks, x);
    k.insert = x.point(k.insert);
    scale_all(k.col_widths, x.s);
    scale_all(k.row_heights, x.s);
    k.text_height *= x.s;
}

void scale_heights(Table& k, const ZScale& z) { z.apply(k.insert); }

void grips(const Table& k, std::vector<geom::Vec2>& out) {
    for (geom::Vec2 p : table_grip_points(k)) out.push_back(p);
}

void prims(const Table& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.insert.xy())); }

}  // namespace quorvane::doc
