#include "quorvane/render/draw.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/dim_draw.hpp"
#include "quorvane/render/fill.hpp"
#include "quorvane/render/plotstyle.hpp"
#include "quorvane/render/props.hpp"
#include "quorvane/render/table.hpp"
#include "quorvane/render/tolerance_frame.hpp"

namespace quorvane::render::draw {

namespace {

using geom::Vec2;

struct Pen {
    Builder& b;
    const Ctx& ctx;
    Ink ink;
    float width;

    void line(std::span<const Vec2> pts) const { b.polyline(ctx, ink, pts, width); }
    void tris(std::span<const Vec2> t) const { b.tris_at(ctx.handle, ink, t, ctx.xform); }
    double tol() const { return b.options->tolerance > 0.0 ? b.options->tolerance : 0.01; }
};

bool has_widths(const doc::LwPolyline& lw) {
    if (lw.const_width > 0.0) return true;
    return std::any_of(lw.vertices.begin(), lw.vertices.end(),
                       [](const geom::PolyVertex& v) { return v.start_width != 0.0 || v.end_width != 0.0; });
}

void lwpolyline(const Pen& p, const doc::LwPolyline& lw) {
    if (has_widths(lw) && p.b.options->fills) return p.tris(fill::wide_polyline(lw, p.tol()));
    std::size_t budget = MAX_FLATTENED_POINTS;
    p.line(lw.outline().tessellate_within(budget, p.tol()));
}

void quad(const Pen& p, const std::array<Vec2, 4>& o) {
    if (p.b.options->fills) {
        const std::array<Vec2, 6> t{o[0], o[1], o[2], o[0], o[2], o[3]};
        return p.tris(t);
    }
    const std::array<Vec2, 5> ring{o[0], o[1], o[2], o[3], o[0]};
    p.line(ring);
}

void hatch(const Pen& p, const doc::Hatch& h) {
    if (!h.solid) return;
    std::size_t budget = MAX_FLATTENED_POINTS;
    std::vector<fill::Ring> rings;
    for (const doc::HatchLoop& loop : h.loops) rings.push_back(loop.polyline().tessellate_within(budget, p.tol()));
    const fill::Triangulation t = fill::triangulate_evenodd(rings);
    if (t.truncated) p.b.list.truncated = true;
    p.tris(t.triangles);
}

void dimension(const Pen& p, const doc::Entity& e, const doc::Dimension& d) {
    const props::ResolvedProps r = props::resolve_common(p.ctx, e.common, p.b.plotting);
    dim_draw::dimension(p.b, p.ctx, e, d, r.linetype, p.width, r.lt_scale);
}

void curve(const Pen& p, const auto& c) {
    std::vector<Vec2> pts;
    c.tessellate(p.tol(), pts);
    p.line(pts);
}

void kind(const Pen& p, const doc::Entity& e) {
    const doc::EntityKind& k = e.kind;
    if (const auto* l = doc::kind_if<doc::Line>(k)) {
        const std::array<Vec2, 2> pts{l->a.xy(), l->b.xy()};
        p.line(pts);
    } else if (const auto* pt = doc::kind_if<doc::Point>(k)) {
        p.b.point(p.ctx, p.ink, pt->p.xy());
    } else if (const auto* c = doc::kind_if<doc::Circle>(k)) {
        curve(p, geom::Circle{c->center.xy(), c->radius});
    } else if (const auto* a = doc::kind_if<doc::Arc>(k)) {
        curve(p, geom::Arc{a->center.xy(), a->radius, a->start, a->end});
    } else if (const auto* el = doc::kind_if<doc::Ellipse>(k)) {
        curve(p, el->curve());
    } else if (const auto* lw = doc::kind_if<doc::LwPolyline>(k)) {
        lwpolyline(p, *lw);
    } else if (const auto* p3 = doc::kind_if<doc::Polyline3d>(k)) {
        std::vector<Vec2> pts;
        for (std::size_t i = 0; i < std::min(p3->points.size(), MAX_FLATTENED_POINTS); ++i) pts.push_back(p3->points[i].xy());
        if (p3->closed && !pts.empty()) pts.push_back(pts.front());
        p.line(pts);
    } else if (const auto* sp = doc::kind_if<geom::Spline>(k)) {
        p.line(sp->tessellate(p.tol()));
    } else if (k.index() == doc::EntityKind::RayKind || k.index() == doc::EntityKind::XLineKind) {
        const doc::RayLine& rl = k.index() == doc::EntityKind::RayKind ? std::get<doc::EntityKind::RayKind>(k)
                                                                        : std::get<doc::EntityKind::XLineKind>(k);
        p.b.infinite(p.ctx, p.ink, k.index() == doc::EntityKind::RayKind, rl.base.xy(), rl.dir.xy());
    } else if (k.index() == doc::EntityKind::SolidKind || k.index() == doc::EntityKind::TraceKind) {
        const doc::Solid& so = k.index() == doc::EntityKind::SolidKind ? doc::unboxed(std::get<doc::EntityKind::SolidKind>(k))
                                                                       : doc::unboxed(std::get<doc::EntityKind::TraceKind>(k));
        const auto o = so.outline();
        quad(p, {o[0], o[1], o[2], o[3]});
    } else if (const auto* h = doc::kind_if<doc::Hatch>(k)) {
        hatch(p, *h);
    } else if (const auto* ins = doc::kind_if<doc::Insert>(k)) {
        blocks::insert(p.b, p.ctx, e.common, *ins);
    } else if (const auto* d = doc::kind_if<doc::Dimension>(k)) {
        dimension(p, e, *d);
    } else if (const auto* img = doc::kind_if<doc::Image>(k)) {
        if (const auto* raster = p.ctx.drawing->rasters.get(img->path)) p.b.image(p.ctx, p.ink, *img, *raster);
    } else if (const auto* t = doc::kind_if<doc::Table>(k)) {
        table::draw(p.ctx, p.b, *t, p.ink, p.width);
    } else if (const auto* tol = doc::kind_if<doc::Tolerance>(k)) {
        tolerance::draw(p.b, p.ctx, e.common, *tol, p.width, p.tol());
    }
}

std::uint8_t transparency_of(const Ctx& ctx, const doc::Common& c, const props::ResolvedProps& r) {
    using TK = doc::Transparency::Kind;
    std::uint8_t t = c.transparency.kind() == TK::ByLayer   ? r.layer_transparency
                     : c.transparency.kind() == TK::ByBlock ? ctx.block_transparency
                                                            : c.transparency.value();
    return std::min<std::uint8_t>(t, 90);
}

std::uint32_t layer_index(const Ctx& ctx, const doc::Common& c) {
    const std::string_view name = c.layer == "0" && ctx.block_layer ? std::string_view(*ctx.block_layer) : std::string_view(c.layer);
    const auto& layers = ctx.drawing->layers;
    const doc::Layer* l = ctx.drawing->layer(name);
    return l == nullptr ? UINT32_MAX : static_cast<std::uint32_t>(l - layers.data());
}

}  // namespace

void entity_parts(Builder& b, const Ctx& ctx, const doc::Entity& e) {
    const props::ResolvedProps r = props::resolve_common(ctx, e.common, b.plotting);
    if (!r.visible) return;
    if (b.options->transparency) b.transparency = transparency_of(ctx, e.common, r);
    const float width = b.options->lineweights ? r.lineweight : 0.0f;
    kind(Pen{b, ctx, r.ink, width}, e);
}

void entity(Builder& b, const Ctx& ctx, const doc::Entity& e) {
    if (ctx.depth == 0 && ctx.drawing->hidden.contains(e.handle)) return;
    if (b.options->cancel && b.options->cancel->load(std::memory_order_relaxed)) return;
    if (b.budget_spent()) {
        b.list.truncated = true;
        return;
    }
    const auto saved_style = b.style_index;
    const auto saved_transparency = b.transparency;
    if (b.styler != nullptr) b.style_index = b.styler->named_index(ctx, e.common);
    const std::size_t before = b.list.prims.size();
    entity_parts(b, ctx, e);
    b.style_index = saved_style;
    b.transparency = saved_transparency;
    if (b.plotting && b.list.prims.size() > before) {
        b.list.layers.resize(before, UINT32_MAX);
        b.list.layers.resize(b.list.prims.size(), layer_index(ctx, e.common));
    }
}

}  // namespace quorvane::render::draw
