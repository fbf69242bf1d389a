#include "quorvane/doc/entities/insert.hpp"

#include <cmath>
#include <numbers>

#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {

geom::Mat3 Insert::transform(geom::Vec2 base) const {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    geom::Mat3 out;
    auto& m = out.m;
    m[0] = c * scale.x;
    m[1] = s * scale.x;
    m[2] = -s * scale.y;
    m[3] = c * scale.y;
    m[4] = insert.x - (m[0] * base.x + m[2] * base.y);
    m[5] = insert.y - (m[1] * base.x + m[3] * base.y);
    return out;
}

namespace {

// A carried attribute turns with the reference even under a mirror, unlike an
// attribute definition, which keeps reading left to right as a text does.
void transform_carried(Attrib& a, const Xform& x) {
    a.text.insert = x.point(a.text.insert);
    if (a.text.align_pt) a.text.align_pt = x.point(*a.text.align_pt);
    a.text.height *= x.s;
    a.text.rotation = geom::norm_angle(a.text.rotation + x.rot);
    a.transform_multiline(x.m);
}

}  // namespace

// A mirror is carried by a negative x scale, with the rotation reflected to
// match, so that the block's own geometry follows the mirror line.
void transform(Insert& k, const Xform& x) {
    k.insert = x.point(k.insert);
    k.scale = k.scale * x.s;
    k.rotation = geom::norm_angle(k.rotation + x.rot);
    if (x.mirror) {
        k.scale.x = -k.scale.x;
        k.rotation = geom::norm_angle(2.0 * x.rot + std::numbers::pi - k.rotation);
        k.col_spacing = -k.col_spacing;
    }
    for (Attrib& a : k.attribs) transform_carried(a, x);
    k.col_spacing *= x.s;
    k.row_spacing *= x.s;
}

void scale_heights(Insert& k, const ZScale& z) {
    z.apply(k.insert);
    for (Attrib& a : k.attribs) scale_heights(a, z);
}

// Neither list expands the grid of copies: one item per copy would let a
// column or row count from a file allocate without bound.
void grips(const Insert& k, std::vector<geom::Vec2>& out) {
    out.push_back(k.insert.xy());
    for (const Attrib& a : k.attribs) grips(a.text, out);
}

void prims(const Insert& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.insert.xy())); }

}  // namespace quorvane::doc
