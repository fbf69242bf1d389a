// Extents of the kinds that reach into block definitions: block references,
// dimensions with a stored block and multileaders with block content.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/extents_detail.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc::extents::detail {

namespace {

geom::Vec2 xy(const geom::Vec3& p) { return {p.x, p.y}; }

// Layer "0" always counts, and so does a layer the drawing does not have.
bool layer_passes(const Pass& pass, std::string_view name) {
    if (name == "0" || pass.drawing.layers.empty()) return true;
    const Layer* layer = pass.drawing.layer(name);
    if (layer == nullptr) return true;
    if (layer->frozen) return false;
    return layer->on || pass.include_off_layers;
}

bool member_counts(const Pass& pass, const Entity& e) {
    return e.kind.index() != EntityKind::AttDefKind && e.common.visible && layer_passes(pass, e.common.layer);
}

// The members' box in the definition's own coordinates, measured once per
// (definition, depth) within a pass. Members are measured one level deeper,
// so a definition that contains itself reaches the depth limit and ends.
geom::Bounds2 block_box(const Pass& pass, const Block& def, std::uint32_t depth) {
    auto key = std::pair{def.name, depth};
    if (const auto it = pass.cache.find(key); it != pass.cache.end()) return it->second;
    geom::Bounds2 box;
    for (const Entity& member : def.entities)
        if (member_counts(pass, member))
            box = unite(box, bounds_in(pass.drawing, member, depth + 1, pass.cache, pass.include_off_layers));
    pass.cache.emplace(std::move(key), box);
    return box;
}

// A reference's placement of block coordinates: scaled about the base
// point, turned, moved to the insertion point. z plays no part.
struct Placement {
    geom::Vec2 at;
    geom::Vec2 base;
    double sx, sy, cos, sin;

    Placement(const Insert& ins, geom::Vec2 base_point)
        : at(xy(ins.insert)), base(base_point), sx(ins.scale.x), sy(ins.scale.y), cos(std::cos(ins.rotation)),
          sin(std::sin(ins.rotation)) {}

    geom::Vec2 turn(geom::Vec2 v) const { return {cos * v.x - sin * v.y, sin * v.x + cos * v.y}; }
    geom::Vec2 operator()(geom::Vec2 p) const { return at + turn({sx * (p.x - base.x), sy * (p.y - base.y)}); }
};

std::array<geom::Vec2, 4> corners(const geom::Bounds2& b) {
    return {b.min, geom::Vec2{b.max.x, b.min.y}, b.max, geom::Vec2{b.min.x, b.max.y}};
}

// Only the outermost copies of a grid are looked at: the others lie between
// them. So the work is the same for any count, and the full count is measured.
geom::Bounds2 with_grid(const geom::Bounds2& b, const Insert& ins, const Placement& place) {
    if (ins.cols < 2 && ins.rows < 2) return b;
    auto last = [](std::uint32_t n) { return n == 0 ? 0.0 : static_cast<double>(n - 1); };
    const geom::Vec2 dc = place.turn({last(ins.cols) * ins.col_spacing, 0.0});
    const geom::Vec2 dr = place.turn({0.0, last(ins.rows) * ins.row_spacing});
    geom::Bounds2 copies;
    for (const geom::Vec2 c : corners(b))
        for (const geom::Vec2 shift : {dc, dr, dc + dr}) copies.extend(c + shift);
    return unite(b, copies);
}

// The block part of a reference: the placed box of the definition's
// members, replaced by the placed clip boundary when one is in force.
geom::Bounds2 placed_block(const Pass& pass, const Insert& ins, const Block& def, std::uint32_t depth) {
    const geom::Bounds2 k = block_box(pass, def, depth);
    if (k.is_empty()) return {};
    const Placement place(ins, xy(def.base_point));
    geom::Bounds2 b;
    for (const geom::Vec2 c : corners(k)) b.extend(place(c));
    // Replaced, not intersected: a boundary larger than the contents widens
    // the box. An inverted boundary hides only the inside.
    if (ins.clip && ins.clip->active() && !ins.clip->inverted && !b.is_empty()) {
        geom::Bounds2 clipped;
        for (const geom::Vec2 p : ins.clip->polygon()) clipped.extend(place(p));
        b = clipped;
    }
    return with_grid(b, ins, place);
}

// The layer an attribute is drawn on: its own, else that of the definition's
// first attribute definition with the same tag (ASCII case folded), else "0".
// The tags are gathered once per reference, not once per attribute.
class AttribLayers {
public:
    explicit AttribLayers(const Block* def) : def_(def) {}

    std::string_view of(const Attrib& a) {
        if (a.props.layer) return *a.props.layer;
        if (!tags_) gather();
        const auto it = tags_->find(ostrel::base::to_ascii_lower(a.tag));
        return it == tags_->end() ? std::string_view{"0"} : it->second;
    }

private:
    void gather() {
        tags_.emplace();
        if (def_ == nullptr) return;
        for (const Entity& member : def_->entities)
            if (const auto* def = doc::kind_if<Attrib>(member.kind))
                tags_->emplace(ostrel::base::to_ascii_lower(def->tag), member.common.layer);  // the first one stays
    }

    const Block* def_;
    std::optional<std::map<std::string, std::string_view>> tags_;
};

// Attributes are stored where they are drawn, so their boxes are not placed.
geom::Bounds2 attribute_boxes(const Pass& pass, const Insert& ins, const Block* def) {
    geom::Bounds2 out;
    AttribLayers layers(def);
    for (const Attrib& a : ins.attribs) {
        if (a.invisible || !layer_passes(pass, layers.of(a))) continue;
        if (const auto mt = a.multiline_text())
            out = unite(out, mtext_box(*mt));
        else
            out = unite(out, text_box(a.text, ostrel::base::utf8_length(a.text.value)));
    }
    return out;
}

// ---- dimensions --------------------------------------------------------------------------

geom::Bounds2 definition_points(const Dimension& dim) {
    using K = DimKind::Kind;
    geom::Bounds2 p;
    auto add = [&](const geom::Vec3& v) { p.extend(xy(v)); };
    switch (dim.kind.kind()) {
        case K::Angular: add(dim.defpt), add(dim.first_measured), add(dim.second_measured), add(dim.third_measured), add(dim.arc_point); break;
        case K::Angular3P: add(dim.defpt), add(dim.first_measured), add(dim.second_measured), add(dim.third_measured); break;
        case K::Diameter:
        case K::Radius: add(dim.defpt), add(dim.third_measured); break;
        // The feature point and the leader's end; the origin is elsewhere.
        case K::Ordinate: add(dim.first_measured), add(dim.second_measured); break;
        default: add(dim.defpt), add(dim.first_measured), add(dim.second_measured); break;
    }
    if (dim.user_text_pos) add(dim.text_mid);
    return p;
}

// DIMSCALE as a finite number, when it reads as one.
std::optional<double> header_dimscale(const Drawing& d) {
    const HVal* v = d.header.get("DIMSCALE");
    if (v == nullptr) return std::nullopt;
    const auto f = v->as_f64();
    if (!f || !std::isfinite(*f)) return std::nullopt;
    return f;
}

// The text height the dimension is drawn with, from its style and overrides.
double dimension_text_size(const Drawing& d, const Dimension& dim) {
    const std::optional<double> dimscale = header_dimscale(d);
    const DimStyle* style = d.dim_style(dim.style);
    if (style == nullptr) return dimscale ? 0.18 * std::max(*dimscale, 1e-9) : 0.18;
    const DimStyle applied = style->with_overrides(dim.overrides);
    double k = 1.0;
    if (std::isfinite(applied.scale) && applied.scale > 0.0)
        k = applied.scale;
    else if (dimscale && *dimscale > 0.0)
        k = *dimscale;
    return applied.text_height * k;
}

}  // namespace

geom::Bounds2 insert_bounds(const Pass& pass, const Insert& ins, std::uint32_t depth) {
    if (depth > MAX_BLOCK_DEPTH) return {};
    const Block* def = pass.drawing.block(ins.block);
    const geom::Bounds2 b = def == nullptr ? geom::Bounds2{} : placed_block(pass, ins, *def, depth);
    return unite(b, attribute_boxes(pass, ins, def));
}

geom::Bounds2 dimension_bounds(const Pass& pass, const Dimension& dim, std::uint32_t depth) {
    geom::Bounds2 p = definition_points(dim);
    // Room for the text and arrowheads around the definition points.
    if (!p.is_empty()) p = grow(p, 2.5 * dimension_text_size(pass.drawing, dim));
    if (!dim.block || depth > MAX_BLOCK_DEPTH) return p;
    const Block* def = pass.drawing.block(*dim.block);
    if (def == nullptr) return p;
    geom::Bounds2 k = block_box(pass, *def, depth);
    const geom::Vec2 at = xy(dim.insertion_point);
    if (!k.is_empty() && (at.x != 0.0 || at.y != 0.0)) k = {k.min + at, k.max + at};
    return unite(p, k);
}

geom::Bounds2 mleader_bounds(const Pass& pass, const MLeader& ml, std::uint32_t depth) {
    geom::Bounds2 p;
    p.extend(xy(ml.landing));
    for (const auto& leader : ml.leaders)
        for (const geom::Vec3& v : leader) p.extend(xy(v));
    if (ml.text) {
        p.extend(xy(ml.text->insert));
        if (!blank(ml.text->contents)) p = unite(p, mtext_box(*ml.text));
    }
    // The content is measured as the block reference it stands for.
    if (ml.block) p = unite(p, insert_bounds(pass, *ml.block, depth));
    return p;
}

}  // namespace quorvane::doc::extents::detail
