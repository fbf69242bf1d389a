#include <cmath>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/dim_geometry.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render::draw {

double leader_scale(const doc::Drawing& d, const doc::DimStyle* style) {
    const double own = style != nullptr ? style->scale : 1.0;
    if (std::isfinite(own) && own > 0.0) return own;
    const std::optional<double> dimscale = props::header_f64(d, "DIMSCALE");
    return dimscale && std::isfinite(*dimscale) && *dimscale > 0.0 ? *dimscale : 1.0;
}

void draw_dimension(Builder& b, const Ctx& ctx, const doc::Entity& e, const doc::Dimension& dim,
                    const std::optional<doc::Linetype>& linetype, float width, double lt_scale) {
    const doc::Block* block = dim.block ? ctx.drawing->block(*dim.block) : nullptr;
    const props::ResolvedProps r = props::resolve_common(ctx, e.common, b.plotting);
    if (block == nullptr || ctx.depth >= MAX_BLOCK_DEPTH) {
        const dim::DimGeometry g = dim_draw::dimension_in(*ctx.drawing, dim);
        for (const auto& line : g.lines) stroke_with(b, ctx, r.ink, linetype, line, width, lt_scale);
        for (const auto& tris : g.fills) b.tris_at(ctx.handle, r.ink, tris, ctx.xform);
        return;
    }
    Ctx child = blocks::sub_ctx(ctx, e.common, geom::Mat3::translate(dim.insertion_point.xy()));
    child.block_style = b.style_index;
    child.block_transparency = b.transparency;
    for (const doc::Entity& inner : block->entities) {
        if (!blocks::count_nested(b)) return;
        entity(b, child, inner);
    }
}

}  // namespace quorvane::render::draw
