// The least drawing of hatches, texts and tolerance frames: solid hatches
// are filled, the rest waits for the hatch and text renderers, which replace
// these bodies.
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/draw_kinds.hpp"
#include "quorvane/render/fill.hpp"

namespace quorvane::render::draw {

void hatch(const EntityPen& p, const doc::Hatch& h) {
    if (!h.solid) return;
    std::size_t budget = MAX_FLATTENED_POINTS;
    std::vector<fill::Ring> rings;
    for (const doc::HatchLoop& loop : h.loops) rings.push_back(loop.polyline().tessellate_within(budget, p.tol));
    const fill::Triangulation t = fill::triangulate_evenodd(rings);
    if (t.truncated) p.b.list.truncated = true;
    p.tris(t.triangles);
}

void text(const EntityPen&, const doc::Text&) {}
void mtext(const EntityPen&, const doc::MText&) {}
void attdef(const EntityPen&, const doc::Attrib&) {}
void tolerance(const EntityPen&, const doc::Tolerance&) {}

}  // namespace quorvane::render::draw
