#include "quorvane/io/dxf_write/common_groups.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"

namespace quorvane::io::dxf_write::common {

namespace {

using ostrel::dxf::Value;

bool is_bylayer_name(std::string_view linetype) { return ostrel::base::equals_ascii_nocase(linetype, "BYLAYER"); }

void push_int(TagList& tags, std::int32_t code, std::int64_t v) { tags.push(Tag{code, Value::integer(v)}); }

void push_color(TagList& tags, const color::Color& c, const doc::Common* base) {
    if (c.is_by_layer()) {
        if (base && !base->color.is_by_layer()) push_int(tags, 62, 256);
    } else if (c.is_by_block()) {
        push_int(tags, 62, 0);
    } else if (auto n = c.as_index()) {
        push_int(tags, 62, *n);
    } else if (auto rgb = c.as_true()) {
        push_int(tags, 62, color::nearest_aci(*rgb));
        push_int(tags, 420, std::int64_t{rgb->r} * 65536 + std::int64_t{rgb->g} * 256 + rgb->b);
    }
}

void push_lineweight(TagList& tags, const doc::Lineweight& lw, const doc::Common* base) {
    using Kind = doc::Lineweight::Kind;
    switch (lw.kind()) {
        case Kind::ByLayer:
            if (base && base->lineweight.kind() != Kind::ByLayer) push_int(tags, 370, -1);
            break;
        case Kind::ByBlock: push_int(tags, 370, -2); break;
        case Kind::Default: push_int(tags, 370, -3); break;
        case Kind::Mm100: push_int(tags, 370, std::min<std::int64_t>(lw.hundredths(), 211)); break;
    }
}

void reactors(TagWriter& w, doc::Handle handle, const ctx::AssocObj* assoc) {
    std::vector<std::string> list;
    if (assoc) list.push_back(assoc->assoc);
    if (auto it = w.reactors.find(handle); it != w.reactors.end()) {
        list.insert(list.end(), it->second.begin(), it->second.end());
    }
    if (!list.empty()) w.group("ACAD_REACTORS", 330, list);
}

void ltscale(TagWriter& w, double s) {
    if (std::isnan(s) || !(std::fabs(s - 1.0) > 1e-12)) return;
    w.r(48, s);
}

void transparency(TagWriter& w, const doc::Transparency& t) {
    using Kind = doc::Transparency::Kind;
    if (t.kind() == Kind::ByLayer) return;
    if (t.kind() == Kind::ByBlock) {
        w.i(440, 0x01000000);
        return;
    }
    const std::int64_t p = std::min<std::int64_t>(t.value(), 90);
    w.i(440, 0x02000000 + (100 - p) * 255 / 100);
}

void plot_style(TagWriter& w, std::string_view name) {
    const std::string_view trimmed = ostrel::base::trim_unicode(name);
    if (ostrel::base::equals_ascii_nocase(trimmed, "BYBLOCK")) w.i(380, 1);
    if (auto it = w.plot_styles.find(ostrel::base::to_ascii_upper(trimmed)); it != w.plot_styles.end()) w.s(390, it->second);
}

// Texts are copied, since the source list owns them.
void append(TagList& out, const TagList& list) {
    for (const Tag& t : list) {
        if (t.value.is_text()) {
            out.push_str(t.code, t.text());
        } else {
            out.push(t);
        }
    }
}

}  // namespace

void common_x(TagWriter& w, const doc::Entity& entity, std::string_view owner, bool paper, std::string_view subclass,
              const ctx::AssocObj* assoc) {
    w.s(5, entity.handle.hex());
    reactors(w, entity.handle, assoc);
    if (assoc) {
        const std::string dict[] = {assoc->xdict};
        w.group("ACAD_XDICTIONARY", 360, dict);
    }
    w.s(330, owner);
    w.s(100, "AcDbEntity");
    if (paper) w.i(67, 1);
    layer_and_props(w.tags, entity.common);
    ltscale(w, entity.common.ltscale);
    if (!entity.common.visible) w.i(60, 1);
    transparency(w, entity.common.transparency);
    plot_style(w, entity.common.plot_style);
    if (!subclass.empty()) w.s(100, subclass);
}

void layer_and_props(TagList& tags, const doc::Common& props, const doc::Common* base) {
    tags.push_str(8, props.layer);
    const bool skip_linetype = is_bylayer_name(props.linetype) && (!base || is_bylayer_name(base->linetype));
    if (!skip_linetype) tags.push_str(6, props.linetype);
    push_color(tags, props.color, base);
    push_lineweight(tags, props.lineweight, base);
}

AttribCommon attrib_common(const doc::Drawing& drawing, const doc::Entity& reference, const doc::Insert& insert,
                          const doc::Attrib& attrib) {
    doc::Common base;
    if (const doc::Block* block = drawing.block(insert.block)) {
        for (const doc::Entity& e : block->entities) {
            const auto* def = doc::kind_if<doc::Attrib>(e.kind);
            if (def && ostrel::base::equals_ascii_nocase(def->tag, attrib.tag)) {
                base = e.common;
                break;
            }
        }
    }
    doc::Common effective = attrib.props.over(base);
    // An attribute that takes layer "0" from its definition goes on the
    // reference's layer; one that names layer "0" itself keeps it, or the
    // file read back would move it onto the reference's layer for good.
    if (effective.layer == "0" && !attrib.props.layer) effective.layer = reference.common.layer;
    return AttribCommon{std::move(effective), std::move(base)};
}

void dim_xdata(TagWriter& w, const doc::Dimension& dim, const ctx::WriteContext& c) {
    const TagList dstyle = dxf_ext::dimvar_list("DSTYLE", dim.overrides, c.lookups());
    if (!dstyle.empty()) {
        w.s(1001, "ACAD");
        append(w.tags, dstyle);
    }
    TagList own;
    if (dim.kind.kind() == doc::DimKind::Kind::ArcLength) append(own, dxf_ext::arclen_xdata(dim.third_measured));
    if (!dim.assoc.empty()) append(own, dxf_ext::assoc_xdata(dim.assoc));
    append(own, dxf_ext::marks_xdata(dim.marks));
    if (own.empty()) return;
    w.s(1001, dxf_ext::APP);
    append(w.tags, own);
}

std::vector<std::string> source_handles(std::span<const doc::Handle> sources,
                                        const std::function<bool(doc::Handle)>& keep) {
    std::vector<std::string> out;
    for (doc::Handle h : sources) {
        if (keep(h)) out.push_back(h.hex());
    }
    return out;
}

std::vector<doc::MeshFace> polyface_faces(const doc::PolyfaceMesh& mesh) {
    std::vector<doc::MeshFace> out;
    for (const doc::MeshFace& f : mesh.faces) {
        if (mesh.face3d(f)) out.push_back(f);
    }
    return out;
}

std::vector<std::string> text_pieces(std::string_view text, std::size_t size) {
    std::vector<std::string> out;
    if (size == 0) size = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        for (std::size_t n = 0; n < size && end < text.size(); ++n) end += ostrel::base::utf8_at(text, end).len;
        out.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

}  // namespace quorvane::io::dxf_write::common
