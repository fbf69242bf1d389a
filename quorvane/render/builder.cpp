#include "quorvane/render/builder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "quorvane/render/plotstyle.hpp"

namespace quorvane::render {

namespace {

constexpr std::size_t U32_MAX = std::numeric_limits<std::uint32_t>::max();

}  // namespace

bool Builder::charge(std::uint64_t n) {
    if (budget_spent()) {
        list.truncated = true;
        return false;
    }
    const std::uint64_t before = point_budget->fetch_add(n, std::memory_order_relaxed);
    const std::uint64_t total = before > std::numeric_limits<std::uint64_t>::max() - n
                                    ? std::numeric_limits<std::uint64_t>::max()
                                    : before + n;
    if (total > point_limit) {
        list.truncated = true;
        return false;
    }
    return true;
}

bool Builder::room(std::size_t held, std::size_t n) {
    if (held <= U32_MAX && n <= U32_MAX - held && list.prims.size() < U32_MAX) return true;
    // Left out like a primitive over budget, and said so.
    list.truncated = true;
    return false;
}

void Builder::add_pen(const Ink& ink) {
    if (styler == nullptr) return;
    const pen::Pen p = styler->pen(ink, style_index);
    if (p.is_default()) return;
    list.pens.resize(list.prims.size());
    list.pens.push_back(p);
}

DPrim Builder::prim(std::uint64_t owner, PrimKind kind, const Ink& ink, float width, std::size_t start,
                    std::size_t count) const {
    DPrim p;
    p.owner = owner;
    p.kind = kind;
    p.width = width;
    p.start = static_cast<std::uint32_t>(start);
    p.count = static_cast<std::uint32_t>(count);
    p.rgb[0] = ink.rgb.r, p.rgb[1] = ink.rgb.g, p.rgb[2] = ink.rgb.b;
    p.transparency = transparency;
    p.foreground = ink.foreground;
    return p;
}

void Builder::store(std::vector<geom::Vec2>& out, const geom::Mat3& m, std::span<const geom::Vec2> pts) {
    for (const geom::Vec2& p : pts) {
        const geom::Vec2 q = m.apply(p);
        out.push_back(q);
        list.bounds.extend(q);
    }
}

void Builder::polyline(const Ctx& ctx, const Ink& ink, std::span<const geom::Vec2> pts, float width) {
    if (pts.size() < 2 || !charge(pts.size())) return;
    if (styler == nullptr) return push_polyline(ctx, ink, pts, width);
    const plotstyle::Styled s = styler->apply(ink, style_index, options->lineweights, width);
    if (!room(list.points.size(), pts.size())) return;
    add_pen(ink);
    push_polyline(ctx, s.ink, pts, s.width);
}

void Builder::hairline(const Ctx& ctx, const Ink& ink, std::span<const geom::Vec2> pts) {
    if (pts.size() < 2 || !charge(pts.size())) return;
    const Ink styled = styler != nullptr ? styler->apply(ink, style_index, false, 0.0f).ink : ink;
    push_polyline(ctx, styled, pts, 0.0f);
}

void Builder::push_polyline(const Ctx& ctx, const Ink& ink, std::span<const geom::Vec2> pts, float width) {
    if (!room(list.points.size(), pts.size())) return;
    const std::size_t start = list.points.size();
    store(list.points, ctx.xform, pts);
    list.prims.push_back(prim(ctx.handle, PrimKind::Stroke, ink, width, start, pts.size()));
}

void Builder::point(const Ctx& ctx, const Ink& ink, geom::Vec2 p) {
    if (!room(list.points.size(), 1) || !charge(1)) return;
    const Ink styled = styler != nullptr ? styler->apply(ink, style_index, false, 0.0f).ink : ink;
    const std::size_t start = list.points.size();
    store(list.points, ctx.xform, std::span<const geom::Vec2>(&p, 1));
    list.prims.push_back(prim(ctx.handle, PrimKind::Dot, styled, 0.0f, start, 1));
}

void Builder::infinite(const Ctx& ctx, const Ink& ink, bool ray, geom::Vec2 base, geom::Vec2 dir) {
    if (!room(list.points.size(), 2) || !charge(2)) return;
    const Ink styled = styler != nullptr ? styler->apply(ink, style_index, false, 0.0f).ink : ink;
    const std::size_t start = list.points.size();
    list.points.push_back(ctx.xform.apply(base));
    const geom::Vec2 d = ctx.xform.apply_dir(dir);
    const double len = std::hypot(d.x, d.y);
    list.points.push_back(len > 1e-9 ? geom::Vec2{d.x / len, d.y / len} : geom::Vec2{0.0, 0.0});
    DPrim p = prim(ctx.handle, PrimKind::Infinite, styled, 0.0f, start, 2);
    p.ray = ray;
    list.prims.push_back(p);
}

void Builder::tris_at(std::uint64_t owner, const Ink& ink, std::span<const geom::Vec2> tris, const geom::Mat3& m) {
    if (tris.size() < 3 || !room(list.tri_points.size(), tris.size()) || !charge(tris.size())) return;
    Ink styled = ink;
    if (styler != nullptr) {
        add_pen(ink);
        styled = styler->apply(ink, style_index, false, 0.0f).ink;
    }
    const std::size_t start = list.tri_points.size();
    store(list.tri_points, m, tris);
    list.prims.push_back(prim(owner, PrimKind::Fill, styled, 0.0f, start, tris.size()));
}

void Builder::image(const Ctx& ctx, const Ink& ink, const doc::Image& e, std::shared_ptr<const doc::Raster> raster) {
    if (!raster) return;
    const geom::Vec2 u = e.u.xy(), v = e.v.xy();
    const geom::Vec2 tl = ctx.xform.apply(e.insert.xy() + v * e.size.y);
    const geom::Vec2 U = ctx.xform.apply_dir(u), V = ctx.xform.apply_dir(v) * -1.0;
    DImage img;
    if (e.clipping && e.clip.size() >= 2) {
        std::vector<geom::Vec2> poly = e.clip;
        if (poly.size() == 2) poly = {e.clip[0], {e.clip[1].x, e.clip[0].y}, e.clip[1], {e.clip[0].x, e.clip[1].y}};
        for (geom::Vec2& p : poly) p = tl + U * (p.x + 0.5) + V * (p.y + 0.5);
        img.clip.push_back(std::move(poly));
    }
    const double w = raster->width, h = raster->height;
    const geom::Vec2 du = U * (e.size.x / w), dv = V * (e.size.y / h);
    const std::array<geom::Vec2, 4> c{tl, tl + du * w, tl + du * w + dv * h, tl + dv * h};
    for (const geom::Vec2& p : c) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    }
    if (!room(list.points.size(), 4) || !room(list.images.size(), 1) || !charge(4)) return;
    const std::size_t start = list.points.size();
    store(list.points, geom::Mat3::identity(), c);
    img.raster = std::move(raster);
    img.origin = tl;
    img.u = du;
    img.v = dv;
    img.fade = std::min<std::uint8_t>(e.fade, 100);
    DPrim p = prim(ctx.handle, PrimKind::Picture, ink, 0.0f, start, 4);
    p.image = static_cast<std::uint32_t>(list.images.size());
    list.images.push_back(std::move(img));
    list.prims.push_back(p);
}

}  // namespace quorvane::render
