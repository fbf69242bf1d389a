// Hatches, texts, tolerance frames and linetype shapes handed from the entity
// dispatcher to their renderers.
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/draw_kinds.hpp"
#include "quorvane/render/hatch.hpp"
#include "quorvane/render/linetype_shapes.hpp"
#include "quorvane/render/text_entity.hpp"
#include "quorvane/render/tolerance_frame.hpp"

namespace quorvane::render::draw {

void hatch(const EntityPen& p, const doc::Entity& e, const doc::Hatch& h) {
    hatch::draw(p.b, p.ctx, e, h, p.ink, p.width, p.tol);
}

void text(const EntityPen& p, const doc::Text& t) { text_entity::text(p.b, p.ctx, t, p.ink, p.width); }
void mtext(const EntityPen& p, const doc::MText& t) { text_entity::mtext(p.b, p.ctx, t, p.ink, p.width); }

// A definition outside a block reference shows its tag.
void attdef(const EntityPen& p, const doc::Attrib& a) {
    if (!p.b.options->texts) return;
    p.b.shaped(p.ctx, p.ink, text_entity::place_text_entity(*p.ctx.drawing, a.text, a.tag), p.width);
}

void tolerance(const EntityPen& p, const doc::Entity& e, const doc::Tolerance& t) {
    render::tolerance::draw(p.b, p.ctx, e.common, t, p.width, p.tol);
}

void linetype_texts(const EntityPen& p, std::span<const geom::Vec2> pts) {
    linetype_text::draw(p.b, p.ctx, p.ink, pts, *p.linetype, p.lt_scale, p.width);
}

}  // namespace quorvane::render::draw
