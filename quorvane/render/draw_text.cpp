// Hatches and texts handed from the entity dispatcher to their renderers;
// tolerance frames wait for the dimension renderer.
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/draw_kinds.hpp"
#include "quorvane/render/hatch.hpp"
#include "quorvane/render/text_entity.hpp"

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

void tolerance(const EntityPen&, const doc::Tolerance&) {}

}  // namespace quorvane::render::draw
