#include "ostrel/varnic/link_writer.hpp"

#include <cmath>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

std::expected<void, VarnicError> serialize_destination(const Destination& d, Chunk& c, SerializeContext& ctx) {
    if (const auto* n = std::get_if<NamedDestination>(&d)) {
        if (!ctx.register_named_destination(n->name, n->destination)) {
            VarnicError e = VarnicError::of(VarnicError::Kind::DuplicateNamedDestination);
            e.text = n->name;
            return std::unexpected(e);
        }
        c.literal(n->name);
        return {};
    }
    c.ref(ctx.register_xyz_destination(std::get<XyzDestination>(d)));
    return {};
}

namespace {

std::expected<void, VarnicError> write_action(const Action& a, Chunk& c, SerializeContext& ctx) {
    c.begin_dict();
    if (const auto* g = std::get_if<GoToAction>(&a)) {
        c.key("S");
        c.name("GoTo");
        c.key("D");
        if (auto r = serialize_destination(g->destination, c, ctx); !r) return r;
    } else {
        c.key("S");
        c.name("URI");
        c.key("URI");
        c.literal(std::get<UriAction>(a).uri);
    }
    c.end_dict();
    return {};
}

}  // namespace

std::expected<Ref, VarnicError> serialize_annotation(const Annotation& a, float h, SerializeContext& ctx,
                                                     ChunkContainer& cc) {
    const auto& s = ctx.settings();
    const LinkAnnotation& l = a.link;
    Ref r = ctx.new_ref();
    const Transform flip = Transform::row(1, 0, 0, -1, 0, h);
    std::optional<Rect> rect;
    if (l.rect) rect = l.rect->transformed(flip);
    if (!rect || !rect->is_valid())
        return std::unexpected(VarnicError::of(VarnicError::Kind::InvalidAnnotationGeometry, a.location));
    // Writes into a chunk of its own first so that a failing destination leaves nothing.
    Chunk c = cc.new_chunk();
    c.begin_obj(r);
    c.begin_dict();
    c.key("Type");
    c.name("Annot");
    c.key("Subtype");
    c.name("Link");
    c.key("Rect");
    c.rect(rect->left, rect->top, rect->right, rect->bottom);
    c.key("Border");
    c.begin_array();
    c.integer(0);
    c.integer(0);
    c.real(l.border ? l.border->width : 0.0f);
    c.end_array();
    if (l.border) {
        c.key("C");
        c.begin_array();
        for (float v : l.border->color.to_regular().components()) c.real(v);
        c.end_array();
    }
    if (s.pdf_version >= PdfVersion::Pdf16 && l.quad_points && !l.quad_points->empty()) {
        c.key("QuadPoints");
        c.begin_array();
        for (const auto& q : *l.quad_points)
            for (const auto& p : q.p) {
                c.real(p.x);
                c.real(h - p.y);
            }
        c.end_array();
    }
    ctx.location = a.location;
    if (const auto* d = std::get_if<Destination>(&l.target)) {
        c.key("Dest");
        if (auto ok = serialize_destination(*d, c, ctx); !ok) return std::unexpected(ok.error());
    } else {
        c.key("A");
        if (auto ok = write_action(std::get<Action>(l.target), c, ctx); !ok) return std::unexpected(ok.error());
    }
    if (!l.border || s.validators.a) {
        c.key("F");
        c.integer(4);
    }
    if (a.struct_parent) {
        c.key("StructParent");
        c.integer(*a.struct_parent);
    }
    if (!a.alt || a.alt->empty()) ctx.register_validation_error(ValidationError::of(ValidationKind::MissingAnnotationAltText, a.location));
    if (a.alt) {
        c.key("Contents");
        c.text(*a.alt);
    }
    c.end_dict();
    c.end_obj();
    cc.annotations.extend(c);
    return r;
}

std::expected<void, VarnicError> serialize_xyz_destinations(SerializeContext& ctx, ChunkContainer& cc) {
    auto dests = ctx.globals.xyz_destinations.take();
    for (const auto& [r, d] : dests) {
        bool ok = d.page_index < ctx.page_list.size();
        float t = ok ? ctx.page_list[d.page_index].height - d.point.y : 0;
        if (!ok || !std::isfinite(d.point.x) || !std::isfinite(t)) {
            VarnicError e = VarnicError::of(VarnicError::Kind::InvalidDestination);
            e.page = d.page_index;
            return std::unexpected(e);
        }
        Chunk& c = cc.destinations;
        c.begin_obj(r);
        c.begin_array();
        c.ref(ctx.page_list[d.page_index].ref);
        c.name("XYZ");
        c.real(d.point.x);
        c.real(t);
        c.null();
        c.end_array();
        c.end_obj();
    }
    return {};
}

}  // namespace ostrel::varnic
