// Shaped text in display lists: strokes as polylines, outline glyphs as cached meshes
// (and, in plot builds, as plot texts a vector output can write as text).
#include <algorithm>
#include <cmath>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/text.hpp"

namespace quorvane::render {

namespace {

using geom::Vec2;

bool text_fill_on(const doc::Drawing* d) {
    if (d == nullptr) return true;
    const auto v = d->header.integer("TEXTFILL");
    return !v || *v != 0;
}

geom::Bounds2 bounds_of(std::span<const Vec2> pts) {
    geom::Bounds2 b;
    for (const Vec2 p : pts)
        if (std::isfinite(p.x) && std::isfinite(p.y)) b.extend(p);
    return b;
}

}  // namespace

void Builder::glyph_mesh(const Ctx& ctx, const Ink& ink, const fonts::TextGlyph& g) {
    const Vec2 ax = ctx.xform.apply_dir(g.x_axis), ay = ctx.xform.apply_dir(g.y_axis);
    const double tol = plotting ? 0.0 : options->pixel_size * 0.5;
    const text::SharedMesh mesh = text::mesh(g, ax.x / 1000.0, ax.y / 1000.0, ay.x / 1000.0, ay.y / 1000.0, tol);
    std::vector<Vec2> placed;
    placed.reserve(mesh->triangles.size());
    for (const Vec2 p : mesh->triangles)
        placed.push_back({g.origin.x + (p.x * g.x_axis.x + p.y * g.y_axis.x) / 1000.0,
                          g.origin.y + (p.x * g.x_axis.y + p.y * g.y_axis.y) / 1000.0});
    const std::size_t before = list.prims.size();
    tris_at(ctx.handle, ink, placed, ctx.xform);
    if (!plotting || list.prims.size() == before) return;
    const DPrim& prim = list.prims.back();
    if (before >= TEXT_LINK_LOST) return;
    PlotText t;
    t.bounds = bounds_of(std::span<const Vec2>(list.tri_points).subspan(prim.start, prim.count));
    t.font = g.face.data;
    t.face = g.face.index;
    t.outline = g.outline;
    t.position = ctx.xform.apply(g.origin);
    t.matrix = {ax.x, ax.y, ay.x, ay.y};
    t.ch = g.ch;
    t.glyph = g.gid;
    t.prim = static_cast<std::uint32_t>(before);
    t.mesh_points = prim.count;
    list.texts.push_back(std::move(t));
}

void Builder::shaped(const Ctx& ctx, const Ink& ink, const fonts::Shaped& s, float width) {
    for (const auto& line : s.lines) polyline(ctx, ink, line, width);
    if (!options->fills || !text_fill_on(ctx.drawing)) {
        for (const auto& glyph : s.outlines)
            for (const auto& contour : glyph) {
                if (contour.size() < 2) continue;
                std::vector<Vec2> ring(contour.begin(), contour.end());
                if (ring.back() != ring.front()) ring.push_back(ring.front());
                polyline(ctx, ink, ring, width);
            }
        return;
    }
    std::vector<bool> meshed(s.outlines.size(), false);
    for (const fonts::TextGlyph& g : s.glyphs) {
        if (g.outline >= s.outlines.size() || !g.face.data) continue;
        meshed[g.outline] = true;
        glyph_mesh(ctx, ink, g);
    }
    for (std::size_t i = 0; i < s.outlines.size(); ++i)
        if (!meshed[i]) tris_at(ctx.handle, ink, text::triangulate_placed(s.outlines[i]), ctx.xform);
}

}  // namespace quorvane::render
