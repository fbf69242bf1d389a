#include "quorvane/render/text_entity.hpp"

#include <algorithm>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::render::text_entity {

namespace {

fonts::TextFont font_of(const doc::TextStyle& style) {
    return fonts::TextFont::resolve_style(style.font, style.big_font, style.vertical);
}

}  // namespace

doc::TextStyle text_style(const doc::Drawing& drawing, std::string_view name) {
    for (const doc::TextStyle& s : drawing.text_styles)
        if (ostrel::base::equals_ascii_nocase(s.name, name)) return s;
    return doc::TextStyle{};
}

fonts::Shaped place_text_entity(const doc::Drawing& drawing, const doc::Text& t, std::string_view value) {
    const doc::TextStyle style = text_style(drawing, t.style);
    fonts::TextParams p;
    if (t.align_pt) p.align_pt = t.align_pt->xy();
    p.insert = t.insert.xy();
    p.height = t.height;
    p.rotation = t.rotation;
    p.width_factor = t.width_factor;
    p.oblique = t.oblique;
    p.backwards = style.backwards;
    p.upside_down = style.upside_down;
    p.valign = static_cast<fonts::VAlign>(t.valign);
    p.halign = static_cast<fonts::HAlign>(t.halign);
    return fonts::place(font_of(style), value, p).shaped;
}

fonts::mtext::MTextLayout layout_mtext_entity(const doc::Drawing& drawing, const doc::MText& m) {
    const doc::TextStyle style = text_style(drawing, m.style);
    fonts::mtext::MTextParams p;
    p.font = font_of(style);
    p.insertion = m.insert.xy();
    p.height = m.height;
    p.reference_width = m.width;
    p.rotation = m.rotation;
    p.line_spacing_factor = m.line_spacing;
    p.exact_spacing = m.line_spacing_exact;
    p.attachment = m.attach;
    p.width_factor = style.width_factor;
    p.oblique = style.oblique;
    if (m.columns) {
        const doc::MTextColumns& c = *m.columns;
        fonts::mtext::MTextColumns cols;
        cols.dynamic = c.kind == doc::MTextColumnType::Dynamic;
        cols.count = std::max<unsigned>(c.count, 1);
        cols.gutter = c.gutter;
        cols.height = c.height;
        cols.reversed = c.flow_reversed;
        if (cols.dynamic && !c.auto_height) cols.heights = c.heights;
        p.columns = std::move(cols);
    }
    return fonts::mtext::layout_mtext_with(m.contents, p);
}

Ink piece_ink(const fonts::mtext::ColorChoice& colour, const Ink& entity) {
    if (const auto* rgb = std::get_if<fonts::mtext::TrueColor>(&colour))
        return Ink{false,
                   {static_cast<std::uint8_t>(rgb->rgb >> 16), static_cast<std::uint8_t>(rgb->rgb >> 8),
                    static_cast<std::uint8_t>(rgb->rgb)},
                   0};
    if (const auto* aci = std::get_if<fonts::mtext::ColorIndex>(&colour)) {
        if (aci->index < 1 || aci->index > 255) return entity;
        const auto n = static_cast<std::uint8_t>(aci->index);
        const color::Color c = color::Color::index(n);
        return Ink{n == 7, c.resolve(c, c), n};
    }
    return entity;
}

void text(Builder& b, const Ctx& ctx, const doc::Text& t, const Ink& ink, float lineweight) {
    b.shaped(ctx, ink, place_text_entity(*ctx.drawing, t, t.value), lineweight);
}

void mtext(Builder& b, const Ctx& ctx, const doc::MText& m, const Ink& ink, float lineweight) {
    const fonts::mtext::MTextLayout layout = layout_mtext_entity(*ctx.drawing, m);
    for (const fonts::mtext::MTextPiece& piece : layout.pieces)
        b.shaped(ctx, piece_ink(piece.color, ink), piece.shaped, lineweight);
}

}  // namespace quorvane::render::text_entity
