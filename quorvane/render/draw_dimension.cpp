#include <cmath>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/dim_draw.hpp"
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
    if (block == nullptr || ctx.depth >= MAX_BLOCK_DEPTH) return dim_draw::dimension(b, ctx, e, dim, linetype, width, lt_scale);
    Ctx child = blocks::sub_ctx(ctx, e.common, geom::Mat3::translate(dim.insertion_point.xy()));
    child.block_style = b.style_index;
    child.block_transparency = b.transparency;
    for (const doc::Entity& inner : block->entities) {
        if (!blocks::count_nested(b)) return;
        entity(b, child, inner);
    }
}

}  // namespace quorvane::render::draw
