#include "quorvane/io/dxf_write/text_groups.hpp"

#include <cmath>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/io/dxf_shared/mtext_groups.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"

namespace quorvane::io::dxf_write::common {

namespace {

using ostrel::dxf::Value;


std::string replace_all(std::string_view text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from) {
            out += to;
        } else {
            out += c;
        }
    }
    return out;
}

// Carets first, so that the "^I" of a tab is not escaped again.
std::string escape_value(std::string_view text) { return replace_all(replace_all(text, '^', "^ "), '\t', "^I"); }

doc::TextStyle find_style(std::span<const doc::TextStyle> styles, std::string_view name) {
    for (const doc::TextStyle& s : styles) {
        if (ostrel::base::equals_ascii_nocase(s.name, name)) return s;
    }
    return doc::TextStyle{};  // "Standard" in the stroke font, plain
}

geom::Vec2 computed_start(std::span<const doc::TextStyle> styles, const doc::Text& text, const geom::Vec3& a) {
    const doc::TextStyle style = find_style(styles, text.style);
    const fonts::TextFont font = fonts::TextFont::resolve_style(style.font, style.big_font, style.vertical);
    fonts::TextParams p;
    p.align_pt = geom::Vec2{a.x, a.y};
    p.insert = geom::Vec2{a.x, a.y};
    p.height = text.height;
    p.rotation = text.rotation;
    p.width_factor = text.width_factor;
    p.oblique = text.oblique;
    p.backwards = style.backwards;
    p.upside_down = style.upside_down;
    p.halign = static_cast<fonts::HAlign>(text.halign);
    p.valign = static_cast<fonts::VAlign>(text.valign);
    return fonts::baseline_start(font, text.value, p);
}

// Whether the stored point P is near enough to the computed start S to be
// taken as the baseline start itself.
bool close_to_start(const doc::Text& text, geom::Vec2 p, geom::Vec2 s, geom::Vec2 a) {
    const double h = std::fabs(text.height);
    const double dx = p.x - s.x;
    const double dy = p.y - s.y;
    const double r = text.rotation;
    const double along = dx * std::cos(r) + dy * std::sin(r);
    const double across = dy * std::cos(r) - dx * std::sin(r);
    if (text.value.find('\n') != std::string::npos) {
        return std::hypot(along, across) <= 0.5 * h + 0.2 * std::hypot(a.x - s.x, a.y - s.y);
    }
    const double w = fonts::line_width(text.value, h, std::fabs(text.width_factor));
    return std::fabs(along) <= 0.5 * h + 0.1 * w && std::fabs(across) <= 0.2 * h;
}

void push_real(TagList& tags, std::int32_t code, double v) {
    tags.push(Tag{code, Value::real(std::isfinite(v) ? v : 0.0)});
}

void push_int(TagList& tags, std::int32_t code, std::int64_t v) { tags.push(Tag{code, Value::integer(v)}); }

void push_point(TagList& tags, std::int32_t code, const geom::Vec3& p) {
    push_real(tags, code, p.x);
    push_real(tags, code + 10, p.y);
    push_real(tags, code + 20, p.z);
}

void attrib_groups(TagWriter& w, const doc::Text& text, const doc::Attrib& a, std::uint8_t release,
                   std::optional<std::string_view> prompt) {
    w.s(100, prompt ? "AcDbAttributeDefinition" : "AcDbAttribute");
    if (release >= 3) w.i(280, 0);
    if (prompt) w.s(3, escape_value(*prompt));
    w.s(2, a.tag);
    const std::int64_t flags =
        (a.invisible ? 1 : 0) + (a.constant ? 2 : 0) + (a.modes.verify ? 4 : 0) + (a.modes.preset ? 8 : 0);
    w.i(70, flags);
    if (text.valign != doc::VAlign::Baseline) w.i(74, static_cast<std::int64_t>(text.valign));
    if (release >= 2) w.i(280, a.modes.lock_position ? 1 : 0);
}

}  // namespace

std::uint8_t release_number(Version v) { return static_cast<std::uint8_t>(v); }

geom::Vec3 text_insert(std::span<const doc::TextStyle> styles, const doc::Text& text) {
    const geom::Vec3& p = text.insert;
    const bool baseline_left = text.halign == doc::HAlign::Left && text.valign == doc::VAlign::Baseline;
    if (text.halign == doc::HAlign::Aligned || text.halign == doc::HAlign::Fit || baseline_left || !text.align_pt) {
        return p;
    }
    const geom::Vec3& a = *text.align_pt;
    geom::Vec2 s = computed_start(styles, text, a);
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) s = geom::Vec2{p.x, p.y};
    if (p.x == a.x && p.y == a.y) return geom::Vec3{s.x, s.y, p.z};
    if (close_to_start(text, geom::Vec2{p.x, p.y}, s, geom::Vec2{a.x, a.y})) return p;
    return geom::Vec3{s.x, s.y, p.z};
}

geom::Vec3 written_insert(std::span<const doc::TextStyle> styles, const doc::Text& text, const doc::Attrib* attrib,
                          bool definition) {
    const geom::Vec3 at = text_insert(styles, text);
    const geom::Vec3& stored = text.insert;
    if (!definition || !attrib || !text.value.empty() || (at.x == stored.x && at.y == stored.y && at.z == stored.z))
        return at;
    // The tag is shown in place of an empty default, so it places the text.
    doc::Text shown = text;
    shown.value = attrib->tag;
    return text_insert(styles, shown);
}

void text_tags(TagWriter& w, const doc::Drawing& drawing, const doc::Text& text, const doc::Attrib* attrib,
               std::uint8_t kind, std::optional<std::string_view> prompt) {
    w.p(10, written_insert(drawing.text_styles, text, attrib, prompt.has_value()));
    w.r(40, text.height);
    w.s(1, escape_value(text.value));
    if (text.rotation != 0.0) w.r(50, degrees(text.rotation));
    if (std::fabs(text.width_factor - 1.0) > 1e-12) w.r(41, text.width_factor);
    if (text.oblique != 0.0) w.r(51, degrees(text.oblique));
    w.s(7, text.style);
    if (text.halign != doc::HAlign::Left) w.i(72, static_cast<std::int64_t>(text.halign));
    if (text.align_pt) w.p(11, *text.align_pt);
    if (kind == TEXT_RECORD || !attrib) {
        w.s(100, "AcDbText");
        if (text.valign != doc::VAlign::Baseline) w.i(73, static_cast<std::int64_t>(text.valign));
        return;
    }
    attrib_groups(w, text, *attrib, kind, prompt);
}

void multiline_tags(TagList& tags, const doc::Attrib& attrib, bool definition) {
    const std::optional<doc::MText> m = attrib.multiline_text();
    if (!m) return;
    push_int(tags, 71, definition ? 4 : 2);
    push_int(tags, 72, definition ? 0 : 1);
    push_point(tags, 11, attrib.text.align_pt.value_or(attrib.text.insert));
    tags.push_str(101, "Embedded Object");
    push_point(tags, 10, m->insert);
    push_real(tags, 40, m->height);
    push_real(tags, 41, m->width);
    push_real(tags, 46, 0.0);
    push_int(tags, 71, m->attach);
    push_int(tags, 72, 5);
    const std::vector<std::string> pieces = text_pieces(dxf_shared::mtext_groups::encode_contents(m->contents), 250);
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) tags.push_str(3, pieces[k]);
    tags.push_str(1, pieces.empty() ? std::string_view{} : std::string_view{pieces.back()});
    tags.push_str(7, m->style);
    if (m->rotation != 0.0) push_point(tags, 11, geom::Vec3{std::cos(m->rotation), std::sin(m->rotation), 0.0});
    push_int(tags, 73, m->line_spacing_exact ? 2 : 1);
    push_real(tags, 44, m->line_spacing);
}

}  // namespace quorvane::io::dxf_write::common
