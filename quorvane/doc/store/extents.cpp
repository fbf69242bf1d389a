#include "quorvane/doc/store/extents.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>
#include <vector>

#include "ostrel/base/utf8.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/extents_detail.hpp"
#include "quorvane/doc/entities/table_parts.hpp"

namespace quorvane::doc::extents {

namespace detail {

geom::Bounds2 unite(geom::Bounds2 a, const geom::Bounds2& b) {
    if (b.is_empty()) return a;
    if (a.is_empty()) return b;
    a.min = {std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)};
    a.max = {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)};
    return a;
}

geom::Bounds2 grow(geom::Bounds2 b, double d) {
    b.min = {b.min.x - d, b.min.y - d};
    b.max = {b.max.x + d, b.max.y + d};
    return b;
}

}  // namespace detail

namespace {

using detail::grow;
using detail::unite;

geom::Vec2 xy(const geom::Vec3& p) { return {p.x, p.y}; }

// ---- primitives --------------------------------------------------------------------------

geom::Bounds2 segment_box(const geom::Segment& seg) {
    if (const geom::Line* l = seg.as_line()) {
        // A NaN end coordinate leaves the other end's value on that axis.
        return {{nan_min(l->a.x, l->b.x), nan_min(l->a.y, l->b.y)}, {nan_max(l->a.x, l->b.x), nan_max(l->a.y, l->b.y)}};
    }
    return seg.as_arc()->arc.bounds();
}

struct PrimBox {
    geom::Bounds2 operator()(const Prim::Seg& s) const { return segment_box(s.seg); }
    geom::Bounds2 operator()(const Prim::Circle& c) const {
        return {{c.center.x - c.radius, c.center.y - c.radius}, {c.center.x + c.radius, c.center.y + c.radius}};
    }
    geom::Bounds2 operator()(const Prim::Ellipse& e) const { return e.ellipse.bounds(); }
    geom::Bounds2 operator()(const Prim::Spline& s) const { return s.spline.bounds(); }
    geom::Bounds2 operator()(const Prim::Point& p) const { return geom::Bounds2::from_points({p.p}); }
    // Infinite lines would make every extent infinite.
    geom::Bounds2 operator()(const Prim::RayLine&) const { return {}; }
    geom::Bounds2 operator()(const Prim::Polygon& p) const { return geom::Bounds2::from_points(p.points); }
};

geom::Bounds2 primitive_bounds(const EntityKind& kind) {
    geom::Bounds2 out;
    for (const Prim& p : kind.prims()) out = unite(out, std::visit(PrimBox{}, p.kind));
    return out;
}

// ---- light-weight polylines --------------------------------------------------------------

double half(double w) { return std::isfinite(w) && w > 0.0 ? w * 0.5 : 0.0; }

geom::Bounds2 straight_band(geom::Vec2 p0, geom::Vec2 p1, double hs, double he) {
    const geom::Vec2 d = p1 - p0;
    const double len = std::hypot(d.x, d.y);
    if (!(len > 1e-9)) return {};
    const geom::Vec2 v = geom::Vec2{-d.y, d.x} / len;
    return geom::Bounds2::from_points({p0 + v * hs, p0 - v * hs, p1 + v * he, p1 - v * he});
}

// The arc's band, followed point by point so that a width that changes
// along the arc is honoured; grown by the tessellation tolerance, which the
// chords may cut inside the true curve by.
geom::Bounds2 arc_band(const geom::ArcSeg& seg, double hs, double he, std::vector<geom::Vec2>& pts) {
    const geom::Vec2 c = seg.arc.center;
    const double r = seg.arc.radius;
    const double tol = (r + nan_max(hs, he)) * 1e-4;
    pts.clear();
    seg.arc.tessellate(tol, pts);
    const double last = static_cast<double>(std::max<std::size_t>(pts.size(), 2) - 1);
    geom::Bounds2 band;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        double t = static_cast<double>(k) / last;
        if (!seg.ccw) t = 1.0 - t;  // the arc runs from the piece's end back to its start
        const double w = hs + (he - hs) * t;
        geom::Vec2 u = pts[k] - c;
        const double len = std::hypot(u.x, u.y);
        u = len > 1e-9 ? u / len : geom::Vec2{};
        band.extend(c + u * (r + w));
        band.extend(c + u * (r - w));
    }
    return band.is_empty() ? band : grow(band, tol);
}

geom::Bounds2 lwpolyline_bounds(const LwPolyline& pl) {
    geom::Bounds2 out = pl.outline().bounds();
    const std::size_t n = pl.vertices.size();
    const std::size_t pieces = pl.closed ? n : (n == 0 ? 0 : n - 1);
    const bool constant = pl.const_width > 0.0;
    std::vector<geom::Vec2> pts;
    for (std::size_t i = 0; i < pieces; ++i) {
        const geom::PolyVertex& v0 = pl.vertices[i];
        const geom::PolyVertex& v1 = pl.vertices[(i + 1) % n];
        const double hs = half(constant ? pl.const_width : v0.start_width);
        const double he = half(constant ? pl.const_width : v0.end_width);
        if (hs == 0.0 && he == 0.0) continue;
        if (const auto arc = geom::bulge_to_arc(v0.p, v1.p, v0.bulge))
            out = unite(out, arc_band(*arc, hs, he, pts));
        else
            out = unite(out, straight_band(v0.p, v1.p, hs, he));
    }
    return out;
}

// ---- the other kinds with rules of their own ---------------------------------------------

geom::Bounds2 image_bounds(const Image& im) {
    const geom::Vec2 o = xy(im.insert);
    const geom::Vec2 w = xy(im.u) * im.size.x;
    const geom::Vec2 h = xy(im.v) * im.size.y;
    return geom::Bounds2::from_points({o, o + w, o + h, o + w + h});
}

bool has_usable_break(const Table& t) {
    if (!t.breaks || !t.breaks->enabled) return false;
    auto usable = [](double h) { return std::isfinite(h) && h > 0.0; };
    return usable(t.breaks->height) || std::ranges::any_of(t.breaks->heights, usable);
}

// Right and down from the insertion point; an axis whose size sum is NaN
// shrinks to the insertion point's coordinate.
geom::Bounds2 table_box(const Table& t) {
    if (has_usable_break(t)) return table_bounds(t);
    double w = 0.0;
    double h = 0.0;
    for (const double x : t.col_widths) w += x;
    for (const double y : t.row_heights) h += y;
    const double x0 = t.insert.x;
    const double y0 = t.insert.y;
    const double x1 = x0 + w;
    const double y1 = y0 - h;
    return {{nan_min(x0, x1), nan_min(y0, y1)}, {nan_max(x0, x1), nan_max(y0, y1)}};
}

geom::Bounds2 ole_bounds(const Unknown& u) {
    const auto c = ole_corner_groups(u.tags);
    if (!c) return {};
    return geom::Bounds2::from_points({geom::Vec2{(*c)[0].value, (*c)[1].value}, {(*c)[2].value, (*c)[3].value}});
}

geom::Bounds2 single_text_bounds(const Text& t, const Common& common) {
    if (blank(t.value)) return {};
    const std::size_t chars = ostrel::base::utf8_length(t.value);
    // An annotative text that turns with the layout is measured unturned.
    if (common.matches_layout_orientation()) {
        Text upright = t;
        upright.rotation = 0.0;
        return text_box(upright, chars);
    }
    return text_box(t, chars);
}

geom::Bounds2 mtext_bounds(const MText& m, const Common& common) {
    if (blank(m.contents)) return {};
    if (common.matches_layout_orientation()) {
        MText upright = m;
        upright.rotation = 0.0;
        return mtext_box(upright);
    }
    return mtext_box(m);
}

struct Measure {
    const detail::Pass& pass;
    const Entity& entity;
    std::uint32_t depth;

    geom::Bounds2 operator()(const LwPolyline& k) const { return lwpolyline_bounds(k); }
    geom::Bounds2 operator()(const Text& k) const { return single_text_bounds(k, entity.common); }
    geom::Bounds2 operator()(const MText& k) const { return mtext_bounds(k, entity.common); }
    // A definition shows its tag; no blank test, an empty tag is one character.
    geom::Bounds2 operator()(const Attrib& k) const { return text_box(k.text, ostrel::base::utf8_length(k.tag)); }
    geom::Bounds2 operator()(const Insert& k) const { return detail::insert_bounds(pass, k, depth); }
    geom::Bounds2 operator()(const Dimension& k) const { return detail::dimension_bounds(pass, k, depth); }
    geom::Bounds2 operator()(const MLeader& k) const { return detail::mleader_bounds(pass, k, depth); }
    geom::Bounds2 operator()(const Image& k) const { return image_bounds(k); }
    geom::Bounds2 operator()(const Table& k) const { return table_box(k); }
    geom::Bounds2 operator()(const Tolerance& k) const { return detail::tolerance_bounds(pass.drawing, k); }
    geom::Bounds2 operator()(const Unknown& k) const {
        return k.is_ole_frame() ? ole_bounds(k) : primitive_bounds(entity.kind);
    }
    template <class K>
    geom::Bounds2 operator()(const K&) const {
        return primitive_bounds(entity.kind);
    }
};

}  // namespace

geom::Bounds2 bounds_in(const Drawing& drawing, const Entity& entity, std::uint32_t depth, BlockExtentsCache& cache,
                        bool include_off_layers) {
    const detail::Pass pass{drawing, cache, include_off_layers};
    return visit_kind(Measure{pass, entity, depth}, entity.kind);
}

geom::Bounds2 bounds_of(const Drawing& drawing, const Entity& entity, std::uint32_t depth, bool include_off_layers,
                        BlockExtentsCache& cache) {
    if (depth != 0) return bounds_in(drawing, entity, depth, cache, include_off_layers);
    return detail::annotated_bounds(drawing, entity, cache, include_off_layers);
}

geom::Bounds2 entity_bounds(const Drawing& drawing, const Entity& entity, std::uint32_t depth) {
    BlockExtentsCache cache;
    return bounds_of(drawing, entity, depth, false, cache);
}

}  // namespace quorvane::doc::extents
