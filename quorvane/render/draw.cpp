#include "quorvane/render/draw.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/annotative.hpp"
#include "quorvane/render/draw_kinds.hpp"
#include "quorvane/render/mline.hpp"
#include "quorvane/render/plotstyle.hpp"
#include "quorvane/render/props.hpp"
#include "quorvane/render/table.hpp"

namespace quorvane::render::draw {

namespace {

using geom::Vec2;
using K = doc::EntityKind;

std::uint8_t transparency_of(const Ctx& ctx, const doc::Common& c, const props::ResolvedProps& r) {
    using TK = doc::Transparency::Kind;
    const std::uint8_t t = c.transparency.kind() == TK::ByLayer   ? r.layer_transparency
                           : c.transparency.kind() == TK::ByBlock ? ctx.block_transparency
                                                                  : c.transparency.value();
    return std::min<std::uint8_t>(t, 90);
}

std::uint32_t layer_index(const Ctx& ctx, const doc::Common& c) {
    const std::string_view name = c.layer == "0" ? (ctx.block_layer ? std::string_view(*ctx.block_layer) : "0")
                                                 : std::string_view(c.layer);
    const doc::Layer* l = ctx.drawing->layer(name);
    if (l == nullptr) return std::numeric_limits<std::uint32_t>::max();
    const std::size_t i = static_cast<std::size_t>(l - ctx.drawing->layers.data());
    return i < std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(i)
                                                         : std::numeric_limits<std::uint32_t>::max();
}

bool ratios_match(double r, double target) {
    return std::abs(r - target) <= std::max(std::max(r, target), 1e-12) * 1e-9;
}

double ratio_of(const doc::AnnoScale& s) {
    const double q = s.drawing_units / s.paper_units;
    return std::isfinite(s.drawing_units) && std::isfinite(s.paper_units) && s.drawing_units > 0.0 &&
                   s.paper_units > 0.0 && std::isfinite(q) && q > 0.0
               ? q
               : 1.0;
}

// The factor to draw an annotative entity at; none to draw it as stored,
// NaN to leave it out.
std::optional<double> anno_factor(const Builder& b, const Ctx& ctx, const doc::Entity& e) {
    if (ctx.depth != 0 || e.common.anno_scales.empty() || !doc::can_be_annotative(e.kind)) return std::nullopt;
    if (ctx.handle != 0) {
        const doc::AnnoDraw how = doc::anno_draw(*ctx.drawing, e);
        if (std::holds_alternative<doc::AnnoDraw::Plain>(how.value)) return std::nullopt;
        if (const auto* s = std::get_if<doc::AnnoDraw::Scaled>(&how.value)) return s->factor;
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double target = 1.0 / view_scale(ctx);
    for (const doc::AnnoScale& s : e.common.anno_scales) {
        if (ratios_match(ratio_of(s), target)) return std::isfinite(target) && target > 0.0 ? target : 1.0;
    }
    if (props::header_i64(*ctx.drawing, "ANNOALLVISIBLE") == std::optional<std::int64_t>{0})
        return std::numeric_limits<double>::quiet_NaN();
    (void)b;
    return ratio_of(e.common.anno_scales.front());
}

template <class T>
void rotated_copy(const EntityPen& p, const doc::Entity& e, const T& t, void (*draw)(const EntityPen&, const T&)) {
    if (e.common.matches_layout_orientation() && t.rotation != 0.0) {
        T upright = t;
        upright.rotation = 0.0;
        return draw(p, upright);
    }
    draw(p, t);
}

void kind(const EntityPen& p, const doc::Entity& e) {
    const K& k = e.kind;
    const bool texts = p.b.options->texts;
    switch (k.index()) {
        case K::PointKind: return point(p, std::get<K::PointKind>(k));
        case K::LwPolylineKind: return lwpolyline(p, std::get<K::LwPolylineKind>(k));
        case K::TextKind:
            if (texts) rotated_copy<doc::Text>(p, e, *doc::kind_if<doc::Text>(k), text);
            return;
        case K::MTextKind:
            if (texts) rotated_copy<doc::MText>(p, e, *doc::kind_if<doc::MText>(k), mtext);
            return;
        case K::AttDefKind: return attdef(p, *doc::kind_if<doc::Attrib>(k));
        case K::InsertKind: return blocks::insert(p.b, p.ctx, e.common, *doc::kind_if<doc::Insert>(k), p.ink);
        case K::DimensionKind:
            return draw_dimension(p.b, p.ctx, e, *doc::kind_if<doc::Dimension>(k), p.linetype, p.width, p.lt_scale);
        case K::MLineKind:
            return mline::draw(p.b, p.ctx, e, *doc::kind_if<doc::MLine>(k), p.ink, p.width, p.tol);
        case K::LeaderKind: return leader(p, *doc::kind_if<doc::Leader>(k));
        case K::MLeaderKind: return mleader(p, e, *doc::kind_if<doc::MLeader>(k));
        case K::HatchKind: return hatch(p, e, *doc::kind_if<doc::Hatch>(k));
        case K::SolidKind:
        case K::TraceKind:
            return solid(p, doc::unboxed(k.index() == K::SolidKind ? std::get<K::SolidKind>(k) : std::get<K::TraceKind>(k)));
        case K::ImageKind: return image(p, *doc::kind_if<doc::Image>(k));
        case K::WipeoutKind: return wipeout(p, std::get<K::WipeoutKind>(k));
        case K::TableKind: return table::draw(p.ctx, p.b, *doc::kind_if<doc::Table>(k), p.ink, p.width);
        case K::ToleranceKind: return tolerance(p, e, *doc::kind_if<doc::Tolerance>(k));
        case K::UnknownKind:
            if (std::get<K::UnknownKind>(k).is_ole_frame()) return unknown(p, std::get<K::UnknownKind>(k));
            return generic(p, e);
        default: return generic(p, e);
    }
}

}  // namespace

double view_scale(const Ctx& ctx) {
    const geom::Mat3& m = ctx.xform;
    const double det = std::abs(m.m[0] * m.m[3] - m.m[1] * m.m[2]);
    return std::max(std::sqrt(det), 1e-12);
}

void EntityPen::stroke(std::span<const Vec2> pts) const {
    stroke_with(b, ctx, ink, linetype, pts, width, lt_scale);
    if (linetype && b.options->linetypes && b.options->texts) linetype_texts(*this, pts);
}

void stroke_with(Builder& b, const Ctx& ctx, const Ink& ink, const std::optional<doc::Linetype>& linetype,
                 std::span<const Vec2> pts, float width, double lt_scale) {
    mline::stroke(b, ctx, ink, linetype, pts, width, lt_scale, b.options->pixel_size / view_scale(ctx));
}

void entity_parts(Builder& b, const Ctx& ctx, const doc::Entity& e) {
    if (const std::optional<double> factor = anno_factor(b, ctx, e)) {
        if (std::isnan(*factor)) return;
        doc::Entity copy = doc::anno_scaled(e, *factor);
        copy.common.anno_scales.clear();
        return entity_parts(b, ctx, copy);
    }
    props::ResolvedProps r = props::resolve_common(ctx, e.common, b.plotting);
    if (!r.visible) return;
    if (b.options->transparency) b.transparency = transparency_of(ctx, e.common, r);
    if (b.styler != nullptr) {
        const plotstyle::LinetypeOverride o = b.styler->linetype(r.ink, b.style_index);
        if (std::holds_alternative<plotstyle::Solid>(o)) r.linetype.reset();
        else if (const auto* lt = std::get_if<doc::Linetype>(&o)) r.linetype = *lt;
    }
    const double scale = view_scale(ctx);
    EntityPen p{b, ctx, r.ink, b.options->lineweights ? r.lineweight : 0.0f, std::move(r.linetype), r.lt_scale,
                (b.options->tolerance > 0.0 ? b.options->tolerance : 0.01) / scale, b.options->pixel_size / scale};
    kind(p, e);
}

void entity(Builder& b, const Ctx& ctx, const doc::Entity& e) {
    if (ctx.drawing->hidden.contains(e.handle)) return;
    if (b.options->cancel && b.options->cancel->load(std::memory_order_relaxed)) return;
    if (b.budget_spent()) {
        b.list.truncated = true;
        return;
    }
    const auto saved_style = b.style_index;
    const auto saved_transparency = b.transparency;
    b.style_index = b.styler != nullptr ? b.styler->named_index(ctx, e.common) : std::nullopt;
    const std::size_t before = b.list.prims.size();
    entity_parts(b, ctx, e);
    b.style_index = saved_style;
    b.transparency = saved_transparency;
    if (!b.plotting || b.list.prims.size() <= before) return;
    const std::uint32_t layer = layer_index(ctx, e.common);
    b.list.layers.resize(before, std::numeric_limits<std::uint32_t>::max());
    b.list.layers.resize(b.list.prims.size(), layer);
    if (ctx.handle != 0) return;
    for (std::size_t i = before; i < b.list.prims.size(); ++i) b.list.prims[i].owner = layer;
}

}  // namespace quorvane::render::draw
