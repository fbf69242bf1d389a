#include <limits>
#include <unordered_map>

#include "quorvane/render/viewports.hpp"

namespace quorvane::render::viewports {

namespace {

using geom::Vec2;
constexpr std::uint64_t U32 = std::numeric_limits<std::uint32_t>::max();

void push_runs(Builder& t, const DPrim& p, const std::vector<clip::Run>& runs) {
    for (const clip::Run& r : runs) push_raw(t, p, PrimKind::Stroke, false, 0, r);
}

bool kept_point(Vec2 q, const ContentClip& c) {
    switch (c.kind) {
        case ContentClip::Kind::Rect:
            return q.x >= c.rect.min.x && q.x <= c.rect.max.x && q.y >= c.rect.min.y && q.y <= c.rect.max.y;
        case ContentClip::Kind::Inside: return c.region->contains(q);
        case ContentClip::Kind::Outside: return !c.region->contains(q);
    }
    return false;
}

void clip_infinite(Builder& t, const DPrim& p, std::span<const Vec2> pts, const ContentClip& c) {
    if (pts.size() < 2) return;
    const bool ray = p.ray;
    if (c.kind == ContentClip::Kind::Outside) return push_runs(t, p, c.region->clip_infinite_outside(ray, pts[0], pts[1]));
    const geom::Bounds2 box = c.kind == ContentClip::Kind::Rect ? c.rect : c.region->bounds();
    const auto seg = clip::clip_infinite(box, ray, pts[0], pts[1]);
    if (!seg) return;
    const std::array<Vec2, 2> s{seg->first, seg->second};
    if (c.kind == ContentClip::Kind::Rect) return push_raw(t, p, PrimKind::Stroke, false, 0, s);
    push_runs(t, p, c.region->clip_polyline(s));
}

std::vector<Vec2> clip_polygon_of(const ContentClip& c) {
    if (c.kind == ContentClip::Kind::Rect)
        return {c.rect.min, {c.rect.max.x, c.rect.min.y}, c.rect.max, {c.rect.min.x, c.rect.max.y}};
    return c.region->points();
}

void clip_image(Builder& t, const DisplayList& src, const DPrim& p, std::span<const Vec2> pts, const ContentClip& c) {
    if (p.image >= src.images.size() || t.list.images.size() >= U32) return;
    DImage img = src.images[p.image];
    const std::uint32_t index = static_cast<std::uint32_t>(t.list.images.size());
    if (c.kind == ContentClip::Kind::Outside) {
        t.list.images.push_back(std::move(img));
        return push_raw(t, p, PrimKind::Picture, false, index, pts);
    }
    std::vector<Vec2> poly = clip_polygon_of(c);
    const geom::Bounds2 image_box = geom::Bounds2::from_points(pts), clip_box = geom::Bounds2::from_points(poly);
    if (image_box.is_empty() || clip_box.is_empty()) return;
    const geom::Bounds2 overlap{{std::max(image_box.min.x, clip_box.min.x), std::max(image_box.min.y, clip_box.min.y)},
                                {std::min(image_box.max.x, clip_box.max.x), std::min(image_box.max.y, clip_box.max.y)}};
    if (overlap.is_empty() || pts.size() < 1) return;
    img.clip.push_back(std::move(poly));
    t.list.images.push_back(std::move(img));
    const geom::Bounds2 kept = t.list.bounds;
    push_raw(t, p, PrimKind::Picture, false, index, pts);
    t.list.bounds = kept;
    t.list.bounds.extend(overlap.min);
    t.list.bounds.extend(overlap.max);
}

}  // namespace

void push_raw(Builder& t, const DPrim& templ, PrimKind kind, bool ray, std::uint32_t image,
              std::span<const Vec2> pts) {
    const std::size_t least = kind == PrimKind::Stroke ? 2 : (kind == PrimKind::Fill || kind == PrimKind::Mask) ? 3 : 1;
    if (pts.size() < least) return;
    DPrim p = templ;
    p.kind = kind;
    p.ray = ray;
    p.image = image;
    std::vector<Vec2>& arr = p.uses_tri_points() ? t.list.tri_points : t.list.points;
    if (arr.size() > U32 || pts.size() > U32 || arr.size() + pts.size() > U32 || t.list.prims.size() >= U32) {
        t.list.truncated = true;
        return;
    }
    p.start = static_cast<std::uint32_t>(arr.size());
    p.count = static_cast<std::uint32_t>(pts.size());
    for (const Vec2& q : pts) {
        arr.push_back(q);
        t.list.bounds.extend(q);
    }
    t.list.prims.push_back(p);
}

void clip_prim(Builder& t, const DisplayList& src, const DPrim& p, const ContentClip& c) {
    const std::span<const Vec2> pts = display::range(src, p);
    const bool rect = c.kind == ContentClip::Kind::Rect, inside = c.kind == ContentClip::Kind::Inside;
    switch (p.kind) {
        case PrimKind::Stroke:
            return push_runs(t, p, rect     ? clip::clip_polyline(pts, c.rect)
                                   : inside ? c.region->clip_polyline(pts)
                                            : c.region->clip_polyline_outside(pts));
        case PrimKind::Fill:
        case PrimKind::Mask: {
            const std::vector<Vec2> tris = rect     ? clip::clip_triangles(pts, c.rect)
                                           : inside ? c.region->clip_triangles(pts)
                                                    : c.region->clip_triangles_outside(pts);
            if (tris.size() > clip::MAX_CLIP_OUTPUT_POINTS) t.list.truncated = true;
            return push_raw(t, p, p.kind, false, 0, tris);
        }
        case PrimKind::Dot:
            if (!pts.empty() && kept_point(pts[0], c)) push_raw(t, p, PrimKind::Dot, false, 0, pts.first(1));
            return;
        case PrimKind::Infinite: return clip_infinite(t, p, pts, c);
        case PrimKind::Picture: return clip_image(t, src, p, pts, c);
    }
}

void append_clipped_keep(Builder& t, const DisplayList& src, const ContentClip& c) {
    std::unordered_map<std::uint32_t, const PlotText*> text_of;
    for (const PlotText& pt : src.texts) {
        if (pt.prim < TEXT_LINK_LOST) text_of.emplace(pt.prim, &pt);
    }
    for (std::size_t i = 0; i < src.prims.size(); ++i) {
        const std::size_t n = t.list.prims.size();
        clip_prim(t, src, src.prims[i], c);
        const std::size_t made = t.list.prims.size() - n;
        if (made == 0) continue;
        for (std::size_t r = n; r < t.list.prims.size(); ++r) {
            if (i < src.layers.size()) {
                t.list.layers.resize(r, TEXT_UNLINKED);
                t.list.layers.push_back(src.layers[i]);
            }
            if (i < src.pens.size() && !src.pens[i].is_default()) {
                t.list.pens.resize(r);
                t.list.pens.push_back(src.pens[i]);
            }
        }
        const auto text = text_of.find(static_cast<std::uint32_t>(i));
        if (made != 1 || text == text_of.end() || n >= TEXT_LINK_LOST) continue;
        const DPrim &a = src.prims[i], &b = t.list.prims[n];
        const std::span<const Vec2> pa = display::range(src, a), pb = display::range(t.list, b);
        bool same = a.kind == b.kind && pa.size() == pb.size() &&
                    (a.kind != PrimKind::Picture || a.image == b.image) && (a.kind != PrimKind::Infinite || a.ray == b.ray);
        for (std::size_t k = 0; same && k < pa.size(); ++k) same = pa[k].x == pb[k].x && pa[k].y == pb[k].y;
        if (!same) continue;
        PlotText copy = *text->second;
        copy.prim = static_cast<std::uint32_t>(n);
        t.list.texts.push_back(std::move(copy));
    }
}

}  // namespace quorvane::render::viewports
