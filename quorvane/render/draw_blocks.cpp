#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"

namespace quorvane::render::blocks {

namespace {

std::string_view effective_layer(const Ctx& parent, const doc::Common& ref) {
    return ref.layer == "0" && parent.block_layer ? std::string_view(*parent.block_layer) : std::string_view(ref.layer);
}

}  // namespace

bool count_nested(Builder& b) {
    std::uint64_t before = 0;
    if (b.entity_counter != nullptr) {
        before = b.entity_counter->fetch_add(1, std::memory_order_relaxed);
        if (b.list.nested != UINT64_MAX) ++b.list.nested;
    } else {
        before = b.list.nested;
        if (b.list.nested != UINT64_MAX) ++b.list.nested;
    }
    if (before >= MAX_NESTED || b.budget_spent()) {
        b.list.truncated = true;
        return false;
    }
    return true;
}

Ctx sub_ctx(const Ctx& parent, const doc::Common& ref, const geom::Mat3& matrix) {
    Ctx c = parent;
    if (ref.layer != "0") c.block_layer = ref.layer;
    const std::string_view layer_name = effective_layer(parent, ref);
    const doc::Layer* layer = parent.drawing->layer(layer_name);
    if (ref.color.is_by_layer()) c.block_color = parent.layer_color(layer_name).value_or(color::Color::index(7));
    else if (!ref.color.is_by_block()) c.block_color = ref.color;
    using LK = doc::Lineweight::Kind;
    if (ref.lineweight.kind() == LK::ByLayer) c.block_lineweight = layer != nullptr ? layer->lineweight : doc::Lineweight::Default;
    else if (ref.lineweight.kind() != LK::ByBlock) c.block_lineweight = ref.lineweight;
    const std::string lower = ostrel::base::to_ascii_lower(ref.linetype);
    if (lower == "bylayer") c.block_linetype = layer != nullptr ? layer->linetype : std::string("Continuous");
    else if (lower != "byblock") c.block_linetype = ref.linetype;
    c.xform = geom::Mat3::then_before(parent.xform, matrix);
    c.depth = parent.depth + 1;
    if (std::isfinite(ref.ltscale) && ref.ltscale > 0.0) c.lt_scale = parent.lt_scale * ref.ltscale;
    return c;
}

void insert(Builder& b, const Ctx& ctx, const doc::Common& ref, const doc::Insert& ins) {
    const doc::Block* block = ctx.drawing->block(ins.block);
    if (block == nullptr) return;
    if (ctx.depth >= MAX_BLOCK_DEPTH) {
        b.list.truncated = true;
        return;
    }
    const geom::Mat3 place = ins.transform(block->base_point.xy());
    const double c = std::cos(ins.rotation), s = std::sin(ins.rotation);
    const std::uint32_t cols = std::max<std::uint32_t>(ins.cols, 1), rows = std::max<std::uint32_t>(ins.rows, 1);
    for (std::uint32_t j = 0; j < rows; ++j) {
        for (std::uint32_t i = 0; i < cols; ++i) {
            // Every copy counts, so an array of empty blocks still ends.
            if ((cols > 1 || rows > 1) && !count_nested(b)) return;
            const double ox = i * ins.col_spacing, oy = j * ins.row_spacing;
            const geom::Mat3 m = geom::Mat3::then_before(geom::Mat3::translate({ox * c - oy * s, ox * s + oy * c}), place);
            Ctx child = sub_ctx(ctx, ref, m);
            child.block_style = b.style_index;
            child.block_transparency = b.transparency;
            for (const doc::Entity& e : block->entities) {
                if (!count_nested(b)) return;
                draw::entity(b, child, e);
            }
        }
    }
}

}  // namespace quorvane::render::blocks
