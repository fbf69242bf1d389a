#include "quorvane/fonts/shx_text.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/stroke_font.hpp"

namespace quorvane::fonts::shx::text {

namespace {

using ::ostrel::shx::ShxFont;
namespace whatwg = ::ostrel::dxf::whatwg;

// "@extfont2.SHX" -> "extfont2": the part of a big-font name that tells its code page.
std::string name_stem(std::string_view name) {
    std::string_view s = ::ostrel::base::trim_unicode(name);
    std::size_t sep = s.find_last_of("/\\");
    if (sep != std::string_view::npos) s = s.substr(sep + 1);
    std::string stem = ::ostrel::base::to_ascii_lower(s);
    while (stem.ends_with(".shx")) stem.resize(stem.size() - 4);
    std::size_t at = stem.find_first_not_of('@');
    stem.erase(0, at == std::string::npos ? stem.size() : at);
    return stem;
}

// Characters a right-to-left run draws as their mirror image.
char32_t mirrored(char32_t c) {
    static constexpr std::array<std::pair<char32_t, char32_t>, 7> PAIRS = {{
        {U'(', U')'}, {U'<', U'>'}, {U'[', U']'}, {U'{', U'}'},
        {0x00AB, 0x00BB}, {0x2039, 0x203A}, {0x2264, 0x2265},
    }};
    for (auto [a, b] : PAIRS) {
        if (c == a) return b;
        if (c == b) return a;
    }
    return c;
}

bool is_rtl_class(char32_t c) {
    switch (u_charDirection(static_cast<UChar32>(c))) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_RIGHT_TO_LEFT_OVERRIDE: return true;
        default: return false;
    }
}

// The codes the main font may hold a character at, best first; 0 means none.
using Candidates = std::array<std::uint32_t, 4>;

Candidates main_candidates(const ShxFont& f, char32_t c) {
    const auto& p = f.parsed();
    bool u = p.kind == ::ostrel::shx::parse::KIND_UNIFONT && p.encoding == 0;
    bool shapes = p.kind == ::ostrel::shx::parse::KIND_SHAPES;
    // The degree, plus-minus, empty-set and diameter symbols live at 256 to 258 in
    // most shape fonts; in a font with Hebrew at 128 the code-page places are letters.
    if (c == 0x00B0 || c == 0x00B1 || c == 0x2205 || c == 0x2300) {
        if (u) {
            if (c == 0x00B0) return {0xB0, 256, 127};
            if (c == 0x00B1) return {0xB1, 257, 128};
            if (c == 0x2205) return {0x2205, 258, 129};
            return {0x2300, 0x2205, 258, 129};
        }
        if (shapes && f.hebrew_places().at_128) {
            if (c == 0x00B0) return {256, 127};
            if (c == 0x00B1) return {257};
            return {258};
        }
        if (c == 0x00B0) return {256, 0xB0, 127};
        if (c == 0x00B1) return {257, 0xB1, 128};
        if (c == 0x2205) return {258, 0x2205, 129};
        return {258, 0x2300, 129};
    }
    if (shapes && c >= 0x05D0 && c <= 0x05EA) {
        auto i = static_cast<std::uint32_t>(c - 0x05D0);
        ::ostrel::shx::HebrewPlaces h = f.hebrew_places();
        Candidates out{};
        std::size_t n = 0;
        if (h.at_224) out[n++] = 224 + i;
        if (h.at_128) out[n++] = 128 + i;
        return out;
    }
    if (c < 0x80) return {static_cast<std::uint32_t>(c)};
    if (u) return {c < 0x10000 ? static_cast<std::uint32_t>(c) : 0};
    std::string bytes;
    if (whatwg::encode(Encoding::Windows1252, c, bytes) && bytes.size() == 1) {
        auto b = static_cast<std::uint8_t>(bytes[0]);
        if (b != 127 && b != 128 && b != 129) return {b};
    }
    return {};
}

struct Sane {
    double h, w, k;
};

Sane sanitise(double h, double w, double q) {
    return {clean_height(h), clean_width_factor(w), shear_of(std::isfinite(q) ? q : 0.0)};
}

double scale_of(const ShxFont& f, double h) {
    double a = f.parsed().above;
    return h / (a > 0.0 ? a : 1.0);
}

std::vector<char32_t> chars_of(const std::vector<DecodedChar>& decoded) {
    std::vector<char32_t> out;
    out.reserve(decoded.size());
    for (const auto& d : decoded) out.push_back(d.ch);
    return out;
}

// The pen and what a layout has drawn so far.
struct Layout {
    Shaped out;
    double x = 0.0;
    double y = 0.0;
    double extent = 0.0;
    std::size_t points = 0;
    std::vector<DecoSpan> spans;
};

void draw_glyph(Layout& l, const ::ostrel::shx::ShxGlyph& g, double s, const Sane& v, bool vertical) {
    std::size_t n = 0;
    for (const auto& line : g.polylines) n += line.size();
    // Past the budget glyphs still advance but are not drawn.
    if (l.points + n <= POINT_BUDGET) {
        l.points += n;
        for (const auto& line : g.polylines) {
            Polyline& p = l.out.lines.emplace_back();
            p.reserve(line.size());
            for (const auto& pt : line) {
                Vec2 q{l.x + pt.x * s * v.w + v.k * pt.y * s, l.y + pt.y * s};
                if (vertical) l.extent = std::max(l.extent, q.x);
                p.push_back(q);
            }
        }
    }
    l.x += s * g.advance.x * v.w;
    if (vertical) l.y += s * g.advance.y;
}

void draw_fallback(Layout& l, char32_t c, const Sane& v, double q, bool vertical) {
    std::string one;
    ::ostrel::base::append_utf8(one, c);
    Shaped sub = shape_stroke_dir(one, bidi::AUTO, v.h, v.w, q);
    double dx = l.x, dy = l.y;
    sub.map([&](Vec2 p) { return Vec2{p.x + dx, p.y + dy}; });
    l.extent = std::max(l.extent, l.x + sub.width);
    l.out.extend(std::move(sub));
    if (vertical) {
        l.y -= 1.5 * v.h;
    } else {
        l.x += stroke_advance(c, v.h, v.w);
    }
}

}  // namespace

Encoding big_font_code_page(std::string_view name, const ShxFont* big) {
    std::string s = name_stem(name);
    auto has = [&](std::string_view part) { return s.find(part) != std::string::npos; };
    if (s.starts_with("whg") || s.starts_with("wht") || has("kor") || has("ksc")) return Encoding::EucKr;
    if (s.starts_with("chineset") || has("big5") || s.starts_with("cht")) return Encoding::Big5;
    if (s.starts_with("gb") || s.starts_with("hz") || has("chs")) return Encoding::Gbk;
    if (s.starts_with("bigfont") || s.starts_with("extfont") || has("jis") || has("jpn")) return Encoding::ShiftJis;
    if (big) {
        for (const auto& r : big->parsed().escape_ranges)
            if (r.low >= 0x81 && r.low <= 0xA0) return Encoding::ShiftJis;
    }
    return Encoding::Gbk;
}

ShxText::ShxText(FontPtr main, FontPtr big, std::string_view big_font_name, bool vertical)
    : code_page_(big ? big_font_code_page(big_font_name, big.get()) : Encoding::Gbk),
      main_(std::move(main)),
      big_(std::move(big)),
      vertical_(vertical && main_ && main_->dual()) {}

std::optional<Pick> pick_main(const ShxText& t, char32_t c) {
    if (!t.main_font()) return std::nullopt;
    for (std::uint32_t code : main_candidates(*t.main_font(), c)) {
        if (code != 0 && code <= 0xFFFF && t.main_font()->has_shape(static_cast<std::uint16_t>(code)))
            return Pick{t.main_font().get(), static_cast<std::uint16_t>(code)};
    }
    return std::nullopt;
}

std::optional<Pick> pick_big(const ShxText& t, char32_t c) {
    if (!t.big_font()) return std::nullopt;
    std::string bytes;
    if (!whatwg::encode(t.code_page(), c, bytes) || bytes.size() != 2) return std::nullopt;
    auto lead = static_cast<std::uint8_t>(bytes[0]);
    auto trail = static_cast<std::uint8_t>(bytes[1]);
    const auto& ranges = t.big_font()->parsed().escape_ranges;
    bool escaped = std::any_of(ranges.begin(), ranges.end(), [&](const auto& r) { return r.low <= lead && lead <= r.high; });
    if (!escaped) return std::nullopt;
    auto code = static_cast<std::uint16_t>(lead * 256 + trail);
    if (!t.big_font()->has_shape(code)) return std::nullopt;
    return Pick{t.big_font().get(), code};
}

std::optional<Pick> pick(const ShxText& t, char32_t c) {
    // Latin-1 and the drawing symbols belong to the main font; everything else is
    // first asked of the big font.
    if (c <= 0xFF || c == 0x2205 || c == 0x2300) {
        if (auto p = pick_main(t, c)) return p;
        return pick_big(t, c);
    }
    if (auto p = pick_big(t, c)) return p;
    return pick_main(t, c);
}

Shaped shape(const ShxText& t, std::string_view text, double h, double w, double q) {
    Sane v = sanitise(h, w, q);
    double oblique = std::isfinite(q) ? q : 0.0;
    std::vector<DecodedChar> decoded = decode_controls(text);
    std::vector<char32_t> chars = chars_of(decoded);
    std::vector<bidi::VisualRun> runs;
    if (t.vertical()) {
        if (!chars.empty()) runs.push_back({0, chars.size(), false});
    } else {
        runs = bidi::visual_runs(chars, bidi::AUTO);
    }
    if (runs.empty()) return {};

    Layout l;
    auto lay = [&](std::size_t i, bool rtl) {
        char32_t c = chars[i];
        if (is_zero_width(c)) return;
        if (rtl) c = mirrored(c);
        double before = l.x;
        std::shared_ptr<const ::ostrel::shx::ShxGlyph> g;
        std::optional<Pick> p = pick(t, c);
        if (p) g = p->font->glyph(p->code, t.vertical());
        if (g) {
            draw_glyph(l, *g, scale_of(*p->font, v.h), v, t.vertical());
        } else {
            draw_fallback(l, c, v, oblique, t.vertical());
        }
        if (!t.vertical()) l.spans.push_back({before, l.x, decoded[i].underline, decoded[i].overline});
    };
    for (const auto& r : runs) {
        std::size_t end = std::min(r.end, chars.size());
        if (r.start >= end) continue;
        if (r.rtl) {
            for (std::size_t i = end; i-- > r.start;) lay(i, true);
        } else {
            for (std::size_t i = r.start; i < end; ++i) lay(i, false);
        }
    }
    l.extent = std::max(l.extent, 0.0);
    for (auto& line : decorations(l.spans, v.h)) l.out.lines.push_back(std::move(line));
    l.out.width = t.vertical() ? l.extent : std::max(l.x, 0.0);
    return std::move(l.out);
}

double width(const ShxText& t, std::string_view text, double h, double w) {
    std::vector<DecodedChar> decoded = decode_controls(text);
    bool rtl = std::any_of(decoded.begin(), decoded.end(), [](const DecodedChar& d) { return is_rtl_class(d.ch); });
    if (t.vertical() || rtl) return shape(t, text, h, w, 0.0).width;
    Sane v = sanitise(h, w, 0.0);
    double sum = 0.0;
    for (const auto& d : decoded) {
        if (is_zero_width(d.ch)) continue;
        std::optional<Pick> p = pick(t, d.ch);
        std::shared_ptr<const ::ostrel::shx::ShxGlyph> g = p ? p->font->glyph(p->code, false) : nullptr;
        sum += g ? scale_of(*p->font, v.h) * g->advance.x * v.w : stroke_advance(d.ch, v.h, v.w);
    }
    return std::max(sum, 0.0);
}

}  // namespace quorvane::fonts::shx::text
