#include "quorvane/render/dim_draw.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/ink.hpp"
#include "quorvane/render/props.hpp"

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

// One stroke of the dimension. Dash patterns are cut by the linetype
// stroker of entity drawing; until that is at hand here a dimension line is
// drawn solid whatever its linetype.
void stroke(Builder& b, const Ctx& ctx, const Ink& ink, const std::optional<doc::Linetype>&, std::span<const Vec2> pts,
            float width, double) {
    b.polyline(ctx, ink, pts, width);
}

bool listed(const std::vector<std::size_t>& v, std::size_t i) { return std::find(v.begin(), v.end(), i) != v.end(); }

}  // namespace

Ink style_ink(const Ctx& ctx, const doc::Common& common, const color::Color& c) { return owner_of(ctx, common).ink(c); }

void text(Builder& b, const Ctx& ctx, const Ink& ink, const fonts::Shaped& s, float width) {
    for (const auto& line : s.lines) b.polyline(ctx, ink, line, width);
    for (const auto& glyph : s.outlines)
        for (const auto& contour : glyph) b.polyline(ctx, ink, contour, width);
}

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
        if (g.roles[i] != dim::LineRole::Ext) return stroke(b, ctx, dim_ink, dim_lt, g.lines[i], dim_w, lt_scale);
        stroke(b, ctx, ext_ink, listed(g.ext2_lines, i) ? ext2_lt : ext1_lt, g.lines[i], ext_w, lt_scale);
    };
    const std::size_t n = std::min(g.lines.size(), g.roles.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!listed(g.text_marks, i)) line(i);
    for (const auto& tris : g.fills) b.tris_at(ctx.handle, dim_ink, tris, ctx.xform);
    dim_text_fill(b, ctx, e, style, g.text_fill);
    for (std::size_t i = 0; i < n; ++i)
        if (listed(g.text_marks, i)) line(i);
    if (b.options->texts) text(b, ctx, text_ink, g.shaped, by_block_lineweight);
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
