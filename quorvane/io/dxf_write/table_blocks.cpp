#include "quorvane/io/dxf_write/table_blocks.hpp"

#include <utility>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_shared/arrow_blocks.hpp"

namespace quorvane::io::dxf_write::blocks {

namespace {

doc::Entity make(doc::Common common, doc::EntityKind kind) {
    return doc::Entity{doc::Handle{}, std::move(common), std::move(kind)};
}

bool has_style(const doc::Drawing& d, std::string_view name) {
    const std::string key = ostrel::base::to_ascii_upper(name);
    for (const doc::TextStyle& s : d.text_styles) {
        if (ostrel::base::to_ascii_upper(s.name) == key) return true;
    }
    return false;
}

}  // namespace

std::vector<doc::Entity> table_entities(const doc::Drawing& drawing, const TableShape& shape, std::string_view layer) {
    doc::Common base;
    base.layer = std::string{layer};
    base.color = color::Color::by_block();
    std::vector<doc::Entity> out;
    for (const auto& f : shape.fills) {
        doc::Common common = base;
        common.color = f.color;
        const auto& c = f.corners;
        out.push_back(make(std::move(common), dxf_shared::arrow_blocks::solid_kind(c[0], c[1], c[3], c[2])));
    }
    for (const auto& l : shape.segments) {
        doc::Common common = base;
        common.color = l.color;
        common.lineweight = l.lineweight;
        out.push_back(make(std::move(common), dxf_shared::arrow_blocks::line_kind(l.from, l.to)));
    }
    for (const auto& t : shape.texts) {
        if (t.text.empty()) continue;
        doc::MText m;
        m.style = has_style(drawing, t.style) ? t.style : std::string{doc::standard()};
        m.contents = t.text;
        m.insert = {t.position.x, t.position.y, 0.0};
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
