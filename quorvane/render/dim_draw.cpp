#include "quorvane/render/dim_draw.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/dim_math.hpp"
#include "quorvane/render/ink.hpp"
#include "quorvane/render/props.hpp"
#include "quorvane/render/text_entity.hpp"

namespace quorvane::render::dim_draw {

namespace {

using geom::Vec2;

// The colours and layer a dimension's parts are resolved against.
struct Owner {
    std::string_view layer_name;
    const doc::Layer* layer = nullptr;
    color::Color layer_color = color::Color::index(7);
    color::Color entity_color;

    Ink ink(const color::Color& c) const { return render::ink(c, layer_color, entity_color); }
};

Owner owner_of(const Ctx& ctx, const doc::Common& common) {
    Owner o;
    o.layer_name = common.layer == "0" && ctx.block_layer ? std::string_view(*ctx.block_layer)
                                                         : std::string_view(common.layer);
    o.layer = ctx.drawing->layer(o.layer_name);
    o.layer_color = ctx.layer_color(o.layer_name).value_or(color::Color::index(7));
    const color::Color& own = common.color;
    o.entity_color = own == color::Color::by_layer() ? o.layer_color : own == color::Color::by_block() ? ctx.block_color : own;
    return o;
}

// A style lineweight code in millimetres.
float lineweight_mm(std::int16_t code, const Owner& o, float by_block, float drawing_default) {
    if (code == -3) return drawing_default;
    if (code == -2) return by_block;
    if (code >= 0 && code <= 211) return static_cast<float>(code / 100.0);
    if (o.layer != nullptr && o.layer->lineweight.kind() == doc::Lineweight::Kind::Mm100)
        return static_cast<float>(o.layer->lineweight.hundredths() / 100.0);
    return drawing_default;
}

std::optional<doc::Linetype> dashed(const doc::Drawing& d, std::string_view name) {
    const doc::Linetype* lt = d.linetype(name);
    if (lt == nullptr || lt->pattern.empty()) return std::nullopt;
    return *lt;
}

// A style linetype name: ByBlock (or none) takes the entity's, ByLayer the layer's.
std::optional<doc::Linetype> linetype_of(const doc::Drawing& d, std::string_view name, const Owner& o,
                                         const std::optional<doc::Linetype>& by_block) {
    const std::string_view n = ostrel::base::trim_unicode(name);
    if (n.empty() || ostrel::base::equals_ascii_nocase(n, "byblock")) return by_block;
    if (ostrel::base::equals_ascii_nocase(n, "bylayer")) return o.layer != nullptr ? dashed(d, o.layer->linetype) : std::nullopt;
    return dashed(d, n);
}

bool listed(const std::vector<std::size_t>& v, std::size_t i) { return std::find(v.begin(), v.end(), i) != v.end(); }

}  // namespace

Ink style_ink(const Ctx& ctx, const doc::Common& common, const color::Color& c) { return owner_of(ctx, common).ink(c); }


void dimension(Builder& b, const Ctx& ctx, const doc::Entity& e, const doc::Dimension& dim,
               const std::optional<doc::Linetype>& by_block_linetype, float by_block_lineweight, double lt_scale) {
    const doc::Drawing& d = *ctx.drawing;
    const doc::DimStyle style = dim::effective_style(d, dim);
    const dim::DimGeometry g = dimension_in(d, dim);
    const Owner o = owner_of(ctx, e.common);
    const Ink dim_ink = o.ink(style.dim_line_color), ext_ink = o.ink(style.ext_line_color);
    const Ink text_ink = o.ink(style.text_color);
    const float fallback = props::default_lineweight(d);
    const bool weights = b.options->lineweights;
    const float dim_w = weights ? lineweight_mm(style.dim_lineweight, o, by_block_lineweight, fallback) : 0.0f;
    const float ext_w = weights ? lineweight_mm(style.ext_lineweight, o, by_block_lineweight, fallback) : 0.0f;
    const auto dim_lt = linetype_of(d, style.dim_linetype, o, by_block_linetype);
    const auto ext1_lt = linetype_of(d, style.ext_linetype1, o, by_block_linetype);
    const auto ext2_lt = linetype_of(d, style.ext_linetype2, o, by_block_linetype);
    const auto line = [&](std::size_t i) {
        if (g.roles[i] != dim::LineRole::Ext) return draw::stroke_with(b, ctx, dim_ink, dim_lt, g.lines[i], dim_w, lt_scale);
        draw::stroke_with(b, ctx, ext_ink, listed(g.ext2_lines, i) ? ext2_lt : ext1_lt, g.lines[i], ext_w, lt_scale);
    };
    const std::size_t n = std::min(g.lines.size(), g.roles.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!listed(g.text_marks, i)) line(i);
    for (const auto& tris : g.fills) b.tris_at(ctx.handle, dim_ink, tris, ctx.xform);
    dim_text_fill(b, ctx, e, style, g.text_fill);
    for (std::size_t i = 0; i < n; ++i)
        if (listed(g.text_marks, i)) line(i);
    if (b.options->texts) b.shaped(ctx, text_ink, g.shaped, by_block_lineweight);
}

void dim_text_fill(Builder& b, const Ctx& ctx, const doc::Entity& e, const doc::DimStyle& style,
                   std::span<const Vec2> c) {
    if (c.size() != 4 || !b.options->fills || style.text_fill == 0) return;
    const Ink fill = style_ink(ctx, e.common, style.text_fill_color);
    const std::size_t before = b.list.prims.size();
    const std::array<Vec2, 6> tris{c[0], c[1], c[2], c[0], c[2], c[3]};
    b.tris_at(ctx.handle, fill, tris, ctx.xform);
    if (style.text_fill == 1 && b.list.prims.size() > before) b.list.prims.back().kind = PrimKind::Mask;
}

namespace {

using Box = std::array<Vec2, 4>;

// The box (lo, hi) in a frame turned by `angle` about `origin`, back in drawing coordinates.
Box turned_box(Vec2 lo, Vec2 hi, double gap, double angle, Vec2 origin) {
    const Vec2 u = dim::math::polar(angle), v = dim::math::left(u);
    const auto at = [&](double x, double y) { return origin + u * x + v * y; };
    return {at(lo.x - gap, lo.y - gap), at(hi.x + gap, lo.y - gap), at(hi.x + gap, hi.y + gap), at(lo.x - gap, hi.y + gap)};
}

std::optional<Box> text_box(const doc::Drawing& d, const doc::Text& t, double gap) {
    double angle = t.rotation;
    if ((t.halign == doc::HAlign::Aligned || t.halign == doc::HAlign::Fit) && t.align_pt) {
        const Vec2 run = t.align_pt->xy() - t.insert.xy();
        if (dim::math::length(run) > 1e-12) angle = dim::math::angle_of(run);
    }
    const fonts::Shaped s = text_entity::place_text_entity(d, t, t.value);
    const Vec2 u = dim::math::polar(-angle);
    const auto turn = [&](Vec2 p) { return Vec2{p.x * u.x - p.y * u.y, p.x * u.y + p.y * u.x}; };
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    const auto add = [&](Vec2 p) {
        const Vec2 q = turn(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    };
    for (const auto& line : s.lines)
        for (const Vec2 p : line) add(p);
    for (const auto& glyph : s.outlines)
        for (const auto& contour : glyph)
            for (const Vec2 p : contour) add(p);
    if (!(hi.x > lo.x) || !std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y))
        return std::nullopt;
    return turned_box(lo, hi, gap, angle, {0, 0});
}

std::optional<Box> mtext_box(const doc::Drawing& d, const doc::MText& m, double gap) {
    doc::MText own = m;  // laid out in its own frame: unturned, at the origin
    own.rotation = 0.0;
    own.insert = {};
    const fonts::mtext::MTextLayout l = text_entity::layout_mtext_entity(d, own);
    const double w = l.frame_max.x - l.frame_min.x, h = l.frame_max.y - l.frame_min.y;
    if (!(w > 0.0) || !std::isfinite(w) || !(h >= 0.0) || !std::isfinite(h)) return std::nullopt;
    return turned_box(l.frame_min, l.frame_max, gap, m.rotation, m.insert.xy());
}

}  // namespace

std::optional<std::array<Vec2, 4>> block_text_box(const doc::Entity& e, const doc::Drawing& d, double gap) {
    if (const auto* t = doc::kind_if<doc::Text>(e.kind)) return text_box(d, *t, gap);
    if (const auto* m = doc::kind_if<doc::MText>(e.kind)) return mtext_box(d, *m, gap);
    return std::nullopt;
}

bool starts_text_marks(const doc::Entity& e, const dim::DimGeometry& g) {
    if (doc::kind_if<doc::Text>(e.kind) != nullptr || doc::kind_if<doc::MText>(e.kind) != nullptr) return true;
    const auto* l = doc::kind_if<doc::Line>(e.kind);
    if (l == nullptr) return false;
    const auto near = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) <= 1e-6; };
    for (const std::size_t i : g.text_marks) {
        if (i >= g.lines.size()) continue;
        const auto& pts = g.lines[i];
        for (std::size_t k = 0; k + 1 < pts.size(); ++k)
            if (near(l->a.xy(), pts[k]) && near(l->b.xy(), pts[k + 1])) return true;
    }
    return false;
}

}  // namespace quorvane::render::dim_draw
