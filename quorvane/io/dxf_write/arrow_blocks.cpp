#include "quorvane/io/dxf_write/arrow_blocks.hpp"

#include <utility>

#include "ostrel/base/ascii.hpp"


namespace quorvane::io::dxf_write::blocks {

namespace {

ArrowShape arrowhead(std::uint8_t kind, geom::Vec2 point, geom::Vec2 direction, double size) {
    using render::dim::arrowheads::Arrowhead;
    if (kind > static_cast<std::uint8_t>(Arrowhead::None)) return {};
    return render::dim::arrowheads::arrowhead(static_cast<Arrowhead>(kind), point, direction, size);
}

geom::Vec3 at(geom::Vec2 p) { return {p.x, p.y, 0.0}; }

doc::Entity make(doc::Common common, doc::EntityKind kind) {
    return doc::Entity{doc::Handle{}, std::move(common), std::move(kind)};
}

doc::EntityKind solid(geom::Vec2 a, geom::Vec2 b, geom::Vec2 c, geom::Vec2 d) {
    doc::Solid s;
    s.corners = {at(a), at(b), at(c), at(d)};
    return doc::EntityKind{std::in_place_index<doc::EntityKind::SolidKind>, s};
}

doc::EntityKind line(geom::Vec2 a, geom::Vec2 b) { return doc::EntityKind{doc::Line{at(a), at(b)}}; }

bool has_style(const doc::Drawing& d, std::string_view name) {
    const std::string key = ostrel::base::to_ascii_upper(name);
    for (const doc::TextStyle& s : d.text_styles) {
        if (ostrel::base::to_ascii_upper(s.name) == key) return true;
    }
    return false;
}

}  // namespace

std::vector<doc::Entity> arrow_entities(const ArrowShape& shape) {
    doc::Common common;
    common.color = color::Color::by_block();
    std::vector<doc::Entity> out;
    for (const auto& poly : shape.lines) {
        for (std::size_t k = 1; k < poly.size(); ++k) out.push_back(make(common, line(poly[k - 1], poly[k])));
    }
    const auto& t = shape.fills;
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) out.push_back(make(common, solid(t[k], t[k + 1], t[k + 2], t[k + 2])));
    return out;
}

std::vector<doc::Entity> arrow_block_entities(std::uint8_t kind) {
    return arrow_entities(arrowhead(kind, {0.0, 0.0}, {1.0, 0.0}, 1.0));
}

std::vector<doc::Entity> table_entities(const doc::Drawing& drawing, const TableShape& shape, std::string_view layer) {
    doc::Common base;
    base.layer = std::string{layer};
    base.color = color::Color::by_block();
    std::vector<doc::Entity> out;
    for (const auto& f : shape.fills) {
        doc::Common common = base;
        common.color = f.color;
        const auto& c = f.corners;
        out.push_back(make(std::move(common), solid(c[0], c[1], c[3], c[2])));
    }
    for (const auto& l : shape.segments) {
        doc::Common common = base;
        common.color = l.color;
        common.lineweight = l.lineweight;
        out.push_back(make(std::move(common), line(l.from, l.to)));
    }
    for (const auto& t : shape.texts) {
        if (t.text.empty()) continue;
        doc::MText m;
        m.style = has_style(drawing, t.style) ? t.style : std::string{doc::standard()};
        m.contents = t.text;
        m.insert = at(t.position);
        m.height = t.height;
        m.width = 0.0;
        m.rotation = 0.0;
        m.line_spacing = 1.0;
        m.line_spacing_exact = false;
        m.attach = t.attach;
        m.columns.reset();
        doc::Common common = base;
        common.color = t.color;
        out.push_back(make(std::move(common), doc::EntityKind{std::move(m)}));
    }
    return out;
}

std::vector<doc::Entity> table_block_entities(const doc::Drawing& drawing, const doc::Table& table,
                                              std::string_view layer) {
    doc::Table placed = table;
    placed.insert = {0.0, 0.0, 0.0};
    return table_entities(drawing, render::table::table_geometry(drawing, placed), layer);
}

}  // namespace quorvane::io::dxf_write::blocks
