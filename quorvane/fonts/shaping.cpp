#include "quorvane/fonts/shaping.hpp"

#include <algorithm>

#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/shaping_runs.hpp"
#include "quorvane/fonts/stroke_font.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts::complex {

namespace {

// The state of one layout call, shared by all its runs.
struct Layout {
    std::span<const DecodedChar> decoded;
    std::span<const char32_t> chars;
    double h = 1.0;
    double w = 1.0;
    double k = 0.0;
    double u = 1.0 / 6.0;
    double pen = 0.0;
    std::size_t budget = POINT_BUDGET;
    bool ends_with_stroke = false;  // the latest drawing run was a stroke or missing run
    std::vector<DecoSpan> spans;
    Shaped out;

    void span(std::size_t index, double advance) {
        const DecodedChar& d = decoded[index];
        spans.push_back(DecoSpan{pen, pen + advance, d.underline, d.overline});
        pen += advance;
    }
};

// Brackets and the like are drawn mirrored in right-to-left runs.
char32_t mirrored(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> PAIRS[] = {
        {U'(', U')'}, {U'<', U'>'}, {U'[', U']'}, {U'{', U'}'},
        {U'\u00AB', U'\u00BB'}, {U'\u2039', U'\u203A'}, {U'\u2264', U'\u2265'},
    };
    for (auto [a, b] : PAIRS) {
        if (c == a) return b;
        if (c == b) return a;
    }
    return c;
}

bool has_arabic(std::span<const char32_t> chars) {
    return std::any_of(chars.begin(), chars.end(), [](char32_t c) { return c >= 0x0600 && c <= 0x08FF; });
}

// The shaper's input: the characters with their indices, or their presentation forms
// when the face cannot join Arabic letters itself.
std::vector<bidi::PresChar> face_input(const ttf::Face& face, std::span<const char32_t> chars,
                                       std::size_t start, std::size_t end) {
    auto part = chars.subspan(start, end - start);
    std::vector<bidi::PresChar> input;
    if (has_arabic(part) && !face.has_joining_features()) {
        input = bidi::presentation_forms(part, face);
        for (auto& p : input) p.src += start;
        return input;
    }
    input.reserve(part.size());
    for (std::size_t i = start; i < end; ++i) input.push_back({chars[i], i});
    return input;
}

void draw_face_glyph(Layout& L, const ttf::Face& face, const HbGlyph& g, char32_t ch) {
    ttf::SharedOutline ol = ttf::outline(face, true, g.gid);
    double s = L.h / ol->cap_height;
    double x0 = L.pen + s * L.w * g.x_offset;
    double y0 = s * g.y_offset;
    if (ol->point_count <= L.budget) {
        L.budget -= ol->point_count;
        ttf::Contours contours = ttf::place_glyph_at(*ol, x0, 0.0, s, L.w, L.k);
        for (auto& contour : contours)
            for (auto& p : contour) p += Vec2{L.k * y0, y0};
        TextGlyph record;
        if (ch != NO_CHAR) record = ttf::text_glyph_at(x0 + L.k * y0, y0, s, L.w, L.k, *ol, ch);
        L.out.push_glyph(std::move(contours), std::move(record));
    }
    L.span(std::min<std::size_t>(g.cluster, L.decoded.size() - 1), s * L.w * g.x_advance);
}

void face_run(Layout& L, const ttf::Face& face, const SubRun& sr, bool rtl) {
    auto input = face_input(face, L.chars, sr.start, sr.end);
    auto glyphs = shape_face_run(face, input, rtl);
    if (glyphs.empty()) return;
    // Right-to-left glyphs are stored as contours without records: their order no longer
    // follows the characters.
    std::vector<char32_t> chars(glyphs.size(), NO_CHAR);
    if (!rtl) {
        chars = glyph_chars(L.chars, glyphs, sr.end,
                            [&face](std::span<const char32_t> cs) { return face.glyph_ids(cs); });
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) draw_face_glyph(L, face, glyphs[i], chars[i]);
    L.ends_with_stroke = false;
}

void stroke_char(Layout& L, std::size_t index, bool missing, bool rtl) {
    char32_t c = rtl ? mirrored(L.chars[index]) : L.chars[index];
    if (missing) {
        missing_glyph_box(L.out.lines, L.pen, L.h, L.u * L.w);
    } else if (auto g = stroke::glyph(c)) {
        draw_stroke_glyph(L.out.lines, g->strokes, L.pen, L.u, L.w, L.k);
    }
    L.span(index, stroke_factor(c) * L.h * L.w);
}

void stroke_run(Layout& L, const SubRun& sr, bool rtl) {
    bool missing = sr.src.kind == Src::Kind::Missing;
    if (rtl) {
        for (std::size_t i = sr.end; i-- > sr.start;) stroke_char(L, i, missing, true);
    } else {
        for (std::size_t i = sr.start; i < sr.end; ++i) stroke_char(L, i, missing, false);
    }
    L.ends_with_stroke = true;
}

}  // namespace

std::optional<Shaped> shape(const ttf::Face* face, std::string_view text, std::uint8_t base_dir,
                            double height, double width_factor, double oblique) {
    std::vector<DecodedChar> decoded = decode_controls(text);
    if (decoded.empty() || decoded.size() > MAX_CHARS) return std::nullopt;
    std::vector<char32_t> chars;
    chars.reserve(decoded.size());
    for (const auto& d : decoded) chars.push_back(d.ch);

    Layout L;
    L.decoded = decoded;
    L.chars = chars;
    L.h = clean_height(height);
    L.w = clean_width_factor(width_factor);
    L.k = shear_of(oblique);
    L.u = L.h / 6.0;

    FontQuery fonts = real_fonts();
    for (const auto& run : bidi::visual_runs(chars, base_dir)) {
        for (const auto& sr : sub_runs(chars, run, face, fonts)) {
            switch (sr.src.kind) {
                case Src::Kind::Skip: break;
                case Src::Kind::Face: face_run(L, *sr.src.face, sr, run.rtl); break;
                case Src::Kind::Stroke:
                case Src::Kind::Missing: stroke_run(L, sr, run.rtl); break;
            }
        }
    }
    for (auto& line : decorations(L.spans, L.h)) L.out.lines.push_back(std::move(line));
    double gap = STROKE_GAP * L.u * L.w;
    L.out.width = L.ends_with_stroke ? std::max(L.pen - gap, 0.0) : L.pen;
    return std::move(L.out);
}

}  // namespace quorvane::fonts::complex
