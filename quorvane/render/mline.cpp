#include "quorvane/render/mline.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/fill.hpp"
#include "quorvane/render/linetype_dash.hpp"
#include "quorvane/render/plotstyle.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render::mline {

namespace {

using geom::Vec2;

struct ElementPen {
    Ink ink;
    float width = 0.0f;
    std::optional<doc::Linetype> linetype;
    double lt_scale = 1.0;
};

ElementPen resolve(const Builder& b, const Ctx& ctx, const doc::Common& common) {
    props::ResolvedProps r = props::resolve_common(ctx, common, b.plotting);
    if (b.styler != nullptr) {
        const plotstyle::LinetypeOverride o = b.styler->linetype(r.ink, b.style_index);
        if (std::holds_alternative<plotstyle::Solid>(o)) r.linetype.reset();
        else if (const auto* lt = std::get_if<doc::Linetype>(&o)) r.linetype = *lt;
    }
    return {r.ink, b.options->lineweights ? r.lineweight : 0.0f, std::move(r.linetype), r.lt_scale};
}

bool own_linetype(std::string_view name) {
    return !name.empty() && !ostrel::base::equals_ascii_nocase(name, "BYLAYER") &&
           !ostrel::base::equals_ascii_nocase(name, "BYBLOCK");
}

ElementPen element_pen(const Builder& b, const Ctx& ctx, const doc::Common& entity, const doc::MLineElement& el) {
    doc::Common c = entity;
    if (!el.color.is_by_layer() && !el.color.is_by_block()) c.color = el.color;
    const std::string_view lt = ostrel::base::trim_ascii(el.linetype);
    if (own_linetype(lt)) c.linetype = std::string(lt);
    return resolve(b, ctx, c);
}

}  // namespace

void stroke(Builder& b, const Ctx& ctx, const Ink& ink, const std::optional<doc::Linetype>& linetype,
            std::span<const Vec2> pts, float width, double lt_scale, double pixel) {
    if (!linetype || !b.options->linetypes) return b.polyline(ctx, ink, pts, width);
    for (const linetype::Piece& piece : linetype::apply(pts, *linetype, lt_scale, pixel)) {
        if (piece.size() == 1) b.point(ctx, ink, piece[0]);
        else b.polyline(ctx, ink, piece, width);
    }
}

void draw(Builder& b, const Ctx& ctx, const doc::Entity& e, const doc::MLine& ml, const Ink& ink, float width,
          double tolerance) {
    const doc::MLineGeometry g = ml.geometry();
    if (ml.def.fill && b.options->fills && !g.fills.empty()) {
        const color::Color& fc = *ml.def.fill;
        const Ink fill_ink = fc.is_by_layer() || fc.is_by_block() ? ink : render::ink(fc, fc, ctx.block_color);
        const fill::Triangulation t = fill::triangulate_evenodd(g.fills);
        if (t.truncated) b.list.truncated = true;
        b.tris_at(ctx.handle, fill_ink, t.triangles, ctx.xform);
    }
    std::vector<ElementPen> pens;
    for (const doc::MLineElement& el : ml.def.elements) pens.push_back(element_pen(b, ctx, e.common, el));
    const double pixel = b.options->pixel_size / draw::view_scale(ctx);
    for (const doc::MLinePiece& line : g.lines) {
        if (line.element >= pens.size()) continue;
        const ElementPen& p = pens[line.element];
        const std::array<Vec2, 2> pts{line.start, line.end};
        stroke(b, ctx, p.ink, p.linetype, pts, p.width, p.lt_scale, pixel);
    }
    const ElementPen own = resolve(b, ctx, e.common);
    for (const geom::Segment& s : g.caps_and_joints) {
        std::vector<Vec2> pts;
        s.tessellate(tolerance, pts);
        stroke(b, ctx, ink, own.linetype, pts, width, own.lt_scale, pixel);
    }
}

}  // namespace quorvane::render::mline
