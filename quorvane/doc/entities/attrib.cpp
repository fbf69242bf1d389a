#include "quorvane/doc/entities/attrib.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/doc/entities/mtext_literal.hpp"

namespace quorvane::doc {

Common AttribProps::over(const Common& reference) const {
    Common out = reference;
    if (layer) out.layer = *layer;
    if (color) out.color = *color;
    if (linetype) out.linetype = *linetype;
    if (lineweight) out.lineweight = *lineweight;
    return out;
}

MultilineAttrib MultilineAttrib::transformed(const geom::Mat3& m) const {
    MultilineAttrib out = *this;
    transform(out.mtext, Xform(m));
    return out;
}

std::optional<MText> Attrib::multiline_text() const {
    if (!multiline) return std::nullopt;
    MText out = multiline->mtext;
    // An edit of the plain value leaves the formatted text stale: draw the new
    // value in the old frame rather than the old value.
    if (text.value != multiline->read_as) out.contents = mtext_literal(text.value);
    return out;
}

void Attrib::transform_multiline(const geom::Mat3& m) {
    if (multiline) multiline = multiline->transformed(m);
}

void transform(Attrib& k, const Xform& x) {
    transform(k.text, x);
    k.transform_multiline(x.m);
}

void scale_heights(Attrib& k, const ZScale& z) {
    scale_heights(k.text, z);
    if (k.multiline) scale_heights(k.multiline->mtext, z);
}

void grips(const Attrib& k, std::vector<geom::Vec2>& out) { grips(k.text, out); }

void prims(const Attrib& k, std::vector<Prim>& out) { prims(k.text, out); }

}  // namespace quorvane::doc
