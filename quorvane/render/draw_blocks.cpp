#include <algorithm>
#include <cmath>
#include <map>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/saturating_add.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/draw_kinds.hpp"
#include "quorvane/render/props.hpp"
#include "quorvane/render/viewports.hpp"

namespace quorvane::render::blocks {

namespace {

using geom::Vec2;

}  // namespace

// The copy's placement: base point to the origin, scale, rotate, insertion
// point, then the shift of row i and column j along the turned axes.
geom::Mat3 copy_matrix(const doc::Insert& ins, Vec2 base, std::uint32_t row, std::uint32_t col) {
    const double c = std::cos(ins.rotation), s = std::sin(ins.rotation);
    const double ox = col * ins.col_spacing, oy = row * ins.row_spacing;
    return geom::Mat3::then_before(geom::Mat3::translate({ox * c - oy * s, ox * s + oy * c}), ins.transform(base));
}

Builder clipped_builder(const Builder& b) {
    Builder f(*b.options, *b.point_budget);
    f.style_index = b.style_index;
    f.styler = b.styler;
    f.entity_counter = b.entity_counter;
    f.point_limit = b.point_limit;
    f.plotting = b.plotting;
    f.transparency = b.transparency;
    f.list.nested = b.list.nested;
    return f;
}

void merge_clipped(Builder& b, Builder& f, const XClip& clip) {
    b.list.nested = f.list.nested;
    b.list.truncated = b.list.truncated || f.list.truncated;
    f.list.nested = 0;
    const viewports::ContentClip how =
        clip.inverted ? viewports::ContentClip::outside(clip.region) : viewports::ContentClip::inside(clip.region);
    viewports::append_clipped_keep(b, f.list, how);
}

namespace {

void frame(Builder& b, const Ctx& ctx, const XClip& clip, const Ink& ink) {
    const std::int64_t mode = props::header_i64(*ctx.drawing, "XCLIPFRAME").value_or(2);
    if (mode == 0 || (mode != 1 && b.plotting)) return;
    std::vector<Vec2> ring = clip.region.points();
    if (ring.empty()) return;
    ring.push_back(ring.front());
    Ctx flat = ctx;
    flat.xform = geom::Mat3::identity();
    b.polyline(flat, ink, ring, 0.0f);
}

// Draws one copy's block entities; false once a budget stopped the copies.
bool copy_entities(Builder& b, const Ctx& child, const doc::Block& block) {
    for (const doc::Entity& e : block.entities) {
        if (!count_nested(b)) return false;
        if (e.kind.index() == doc::EntityKind::AttDefKind) continue;
        draw::entity(b, child, e);
    }
    return true;
}

bool draw_copies(Builder& b, const Ctx& ctx, const doc::Common& ref, const doc::Insert& ins, const doc::Block& block,
                 const Ink& ink) {
    const std::uint32_t cols = std::clamp<std::uint32_t>(ins.cols, 1, MAX_ARRAY_COUNT);
    const std::uint32_t rows = std::clamp<std::uint32_t>(ins.rows, 1, MAX_ARRAY_COUNT);
    if (ins.cols > MAX_ARRAY_COUNT || ins.rows > MAX_ARRAY_COUNT) b.list.truncated = true;
    for (std::uint32_t i = 0; i < rows; ++i) {
        for (std::uint32_t j = 0; j < cols; ++j) {
            if (!count_nested(b)) return false;
            Ctx child = sub_ctx(ctx, ref, copy_matrix(ins, block.base_point.xy(), i, j));
            child.block_style = b.style_index;
            child.block_transparency = b.transparency;
            const std::optional<XClip> clip = xclip_region(ins, child.xform);
            if (!clip) {
                if (!copy_entities(b, child, block)) return false;
                continue;
            }
            Builder f = clipped_builder(b);
            const bool whole = copy_entities(f, child, block);
            merge_clipped(b, f, *clip);
            frame(b, ctx, *clip, ink);
            if (!whole) return false;
        }
    }
    return true;
}

}  // namespace

bool count_nested(Builder& b) {
    const std::uint64_t before = b.list.nested;
    b.list.nested = ostrel::base::sat_add<std::uint64_t>(b.list.nested, 1);
    const bool spent = b.entity_counter != nullptr
                           ? b.entity_counter->fetch_add(1, std::memory_order_relaxed) >= MAX_NESTED
                           : before + 1 > MAX_NESTED;
    if (spent || b.budget_spent()) {
        b.list.truncated = true;
        return false;
    }
    return true;
}

Ctx sub_ctx(const Ctx& parent, const doc::Common& ref, const geom::Mat3& matrix) {
    Ctx c = parent;
    if (ref.layer != "0") c.block_layer = ref.layer;
    const std::string_view layer_name = c.block_layer ? std::string_view(*c.block_layer) : std::string_view("0");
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

std::optional<XClip> xclip_region(const doc::Insert& ins, const geom::Mat3& m) {
    if (!ins.clip || !ins.clip->enabled) return std::nullopt;
    std::vector<Vec2> poly = ins.clip->polygon();
    if (poly.size() < 3) return std::nullopt;
    for (Vec2& p : poly) p = m.apply(p);
    std::optional<clip::PolyClip> region = clip::PolyClip::make(poly);
    if (!region) return std::nullopt;
    return XClip{std::move(*region), ins.clip->inverted};
}

void insert(Builder& b, const Ctx& ctx, const doc::Common& ref, const doc::Insert& ins, const Ink& ink) {
    if (ctx.depth >= MAX_BLOCK_DEPTH) {
        b.list.truncated = true;
        return;
    }
    const doc::Block* block = ctx.drawing->block(ins.block);
    if (block != nullptr) draw_copies(b, ctx, ref, ins, *block, ink);
    attributes(b, ctx, ref, ins, block, ink);
}

}  // namespace quorvane::render::blocks
