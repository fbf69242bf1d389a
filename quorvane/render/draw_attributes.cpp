#include <algorithm>
#include <map>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/draw_kinds.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render::blocks {

namespace {

using Definitions = std::map<std::string, const doc::Entity*, std::less<>>;

// The block's attribute definitions by lower-cased tag; the first of a tag counts.
Definitions definitions_of(const doc::Block* block) {
    Definitions out;
    if (block == nullptr) return out;
    for (const doc::Entity& e : block->entities) {
        if (const auto* def = e.kind.index() == doc::EntityKind::AttDefKind ? doc::kind_if<doc::Attrib>(e.kind) : nullptr)
            out.emplace(ostrel::base::to_ascii_lower(def->tag), &e);
    }
    return out;
}

bool shown(const doc::Attrib& a, std::int64_t mode) { return mode == 2 || (mode != 0 && !a.invisible); }

doc::Common by_block_defaults() {
    doc::Common c;
    c.color = color::Color::by_block();
    c.linetype = "ByBlock";
    c.lineweight = doc::Lineweight::ByBlock;
    c.transparency = doc::Transparency::ByBlock;
    return c;
}

void draw_one(const draw::EntityPen& p, const doc::Attrib& a) {
    if (const std::optional<doc::MText> m = a.multiline_text()) return draw::mtext(p, *m);
    draw::text(p, a.text);
}

void draw_attributes(Builder& b, const Ctx& ctx, const doc::Common& ref, const doc::Insert& ins,
                     const doc::Block* block, const Ink& ink) {
    const std::int64_t mode = props::header_i64(*ctx.drawing, "ATTMODE").value_or(1);
    if (mode == 0) return;
    const Definitions defs = ins.attribs.empty() ? Definitions{} : definitions_of(block);
    const float ref_width = props::resolve_common(ctx, ref, b.plotting).lineweight;
    const std::uint8_t ref_transparency = b.transparency;
    Ctx owner = sub_ctx(ctx, ref, geom::Mat3::identity());
    owner.block_transparency = ref_transparency;
    const double tol = b.options->tolerance > 0.0 ? b.options->tolerance / draw::view_scale(ctx) : 0.01;
    for (const doc::Attrib& a : ins.attribs) {
        if (!shown(a, mode)) continue;
        const auto def = defs.find(ostrel::base::to_ascii_lower(a.tag));
        if (def == defs.end() && a.props.empty()) {
            draw_one({b, ctx, ink, b.options->lineweights ? ref_width : 0.0f, std::nullopt, 1.0, tol, 0.0}, a);
            continue;
        }
        const doc::Common base = def != defs.end() ? def->second->common : by_block_defaults();
        const doc::Common own = a.props.over(base);
        const props::ResolvedProps r = props::resolve_common(owner, own, b.plotting);
        if (!r.visible) continue;
        using TK = doc::Transparency::Kind;
        const std::uint8_t t = own.transparency.kind() == TK::ByLayer   ? r.layer_transparency
                               : own.transparency.kind() == TK::ByBlock ? ref_transparency
                                                                        : own.transparency.value();
        b.transparency = b.options->transparency ? std::min<std::uint8_t>(t, 90) : 0;
        draw_one({b, ctx, r.ink, b.options->lineweights ? r.lineweight : 0.0f, std::nullopt, 1.0, tol, 0.0}, a);
    }
    b.transparency = ref_transparency;
}

}  // namespace

void attributes(Builder& b, const Ctx& ctx, const doc::Common& ref, const doc::Insert& ins, const doc::Block* block,
                const Ink& ink) {
    if (!b.options->texts || ins.attribs.empty()) return;
    const std::optional<XClip> clip =
        block != nullptr ? xclip_region(ins, geom::Mat3::then_before(ctx.xform, copy_matrix(ins, block->base_point.xy(), 0, 0)))
                         : std::nullopt;
    if (!clip) return draw_attributes(b, ctx, ref, ins, block, ink);
    Builder f = clipped_builder(b);
    draw_attributes(f, ctx, ref, ins, block, ink);
    merge_clipped(b, f, *clip);
}

}  // namespace quorvane::render::blocks
