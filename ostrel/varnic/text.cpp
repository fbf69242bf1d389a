// Glyph runs in content streams: codes from the font container, spans that carry an
// actual text where the codes alone cannot give the text back, and show strings with
// the adjustments that put each glyph where the shaper placed it.
#include <cmath>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/content.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

struct ContentBuilder::Span {
    std::size_t first = 0, last = 0;  // glyph indices, last exclusive
    std::optional<std::pair<std::size_t, std::size_t>> actual_text;
};

namespace {

using Range = std::pair<std::size_t, std::size_t>;
Range range_of(const VarnicGlyph& g) { return {g.text_start, g.text_end}; }

// Registers one glyph; true when its code already stands for other text.
bool register_glyph(FontContainer& fc, const VarnicGlyph& g, std::array<std::uint8_t, 3> color,
                    std::string_view text, bool record) {
    auto [id, code] = fc.add_glyph({g.glyph_id, color});
    PdfFont* pf = fc.get_from_identifier_mut(id);
    std::string_view t = text.substr(g.text_start, g.text_end - g.text_start);
    if (const CodeText* have = pf->get_codepoints(code)) return have->text != t;
    if (record) pf->set_codepoints(code, std::string(t), g.location);
    return false;
}

class Spanner {
public:
    Spanner(std::span<const VarnicGlyph> glyphs, std::string_view text, FontContainer& fc,
            std::array<std::uint8_t, 3> color, bool reversed, bool mapping)
        : g_(glyphs), text_(text), fc_(fc), color_(color), reversed_(reversed), mapping_(mapping) {}

    std::optional<std::pair<std::size_t, std::size_t>> next(std::optional<Range>& actual) {
        actual.reset();
        std::size_t n = g_.size();
        if (pos_ >= n) return std::nullopt;
        std::size_t start = pos_;
        bool i0 = reg(start, std::nullopt);
        Range r0 = range_of(g_[start]);
        if (start + 1 == n) {
            if (i0) actual = r0;
            pos_ = n;
            return std::pair{start, n};
        }
        bool i1 = reg(start + 1, r0);
        if (range_of(g_[start + 1]) == r0) {
            std::size_t end = start + 1;
            while (end < n && range_of(g_[end]) == r0) {
                reg(end, r0);
                if (ends_reversed(start, end)) {
                    ++end;
                    break;
                }
                ++end;
            }
            actual = r0;
            return take(start, end);
        }
        if (i0) {
            actual = r0;
            return take(start, start + 1);
        }
        if (i1) return take(start, start + 1);
        if (ends_reversed(start, start + 1)) return take(start, start + 2);
        std::size_t end = start + 2;
        while (end < n) {
            Range prev = range_of(g_[end - 1]);
            bool inc = reg(end, prev);
            if (range_of(g_[end]) == prev) {
                --end;
                break;
            }
            if (inc) break;
            if (ends_reversed(start, end)) {
                ++end;
                break;
            }
            ++end;
        }
        return take(start, end);
    }

private:
    std::pair<std::size_t, std::size_t> take(std::size_t a, std::size_t b) {
        pos_ = b;
        return {a, b};
    }
    bool reg(std::size_t i, std::optional<Range> prev) {
        const VarnicGlyph& g = g_[i];
        bool continues_cluster = prev && *prev == range_of(g);
        return register_glyph(fc_, g, color_, text_, !continues_cluster || mapping_);
    }
    bool ends_reversed(std::size_t start, std::size_t i) const {
        return reversed_ && i != start && g_[i].text_end - g_[i].text_start == 1 && text_[g_[i].text_start] == ' ';
    }
    std::span<const VarnicGlyph> g_;
    std::string_view text_;
    FontContainer& fc_;
    std::array<std::uint8_t, 3> color_;
    bool reversed_, mapping_;
    std::size_t pos_ = 0;
};

std::string pdf_text_hex(std::string_view utf8);

}  // namespace

Rect glyphs_bbox(std::span<const VarnicGlyph> glyphs, const Font& font, float x, float y, float font_size) {
    float scale = font_size / font.info().units_per_em;
    Rect r = font.info().global_bbox.transformed(Transform::row(scale, 0, 0, -scale, x, y));
    if (!r.is_valid()) r = Rect{x, y, x + 1, y + 1};
    float cx = x, cy = y;
    for (const auto& g : glyphs) {
        cx += g.x_advance * font_size;
        cy -= g.y_advance * font_size;
        float px = cx + g.x_offset * font_size, py = cy - g.y_offset * font_size;
        if (!std::isnan(px)) {
            r.left = std::min(r.left, px);
            r.right = std::max(r.right, px);
        }
        if (!std::isnan(py)) {
            r.top = std::min(r.top, py);
            r.bottom = std::max(r.bottom, py);
        }
    }
    return r;
}

void ContentBuilder::show_string(std::string& out, const std::string& codes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '<';
    for (unsigned char c : codes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    out += '>';
    limits_.string = std::max<std::uint64_t>(limits_.string, codes.size());
}

void ContentBuilder::write_span(float& x, float& y, const Span& span, std::span<const VarnicGlyph> glyphs, int mode,
                                float font_size, FontContainer& fc, std::array<std::uint8_t, 3> color,
                                std::string_view text, bool reversed, SerializeContext& ctx) {
    if (span.actual_text) {
        auto [a, b] = *span.actual_text;
        std::string prop = "<</ActualText " + pdf_text_hex(text.substr(a, b - a)) + ">>";
        operation({Operand::name("Span"), Operand::raw(prop)}, "BDC");
    }
    if (reversed) operation({Operand::name("ReversedChars")}, "BMC");
    const Font& font = fc.font();
    bool last_resort = font.info().postscript_name == "LastResort";
    std::size_t i = span.first;
    while (i < span.last) {
        // A group: same PDF font, same y offset, no vertical advance but on its last glyph.
        auto [id, first_code] = fc.add_glyph({glyphs[i].glyph_id, color});
        std::size_t j = i + 1;
        if (glyphs[i].y_advance == 0)
            while (j < span.last && glyphs[j].y_offset == glyphs[i].y_offset && glyphs[j].y_advance == 0 &&
                   fc.add_glyph({glyphs[j].glyph_id, color}).first == id)
                ++j;
        PdfFont* pf = fc.get_from_identifier_mut(id);
        float y0 = y;
        int render = mode == 3 ? 3 : (mode == 0 || pf->force_fill()) ? 0 : mode == 2 ? 2 : 1;
        operation({render}, "Tr");
        std::string fname = resources_.register_resource(ResourceKind::Font, ctx.register_font_identifier(id));
        operation({Operand::name(fname), font_size}, "Tf");
        operation({1, 0, 0, -1, x, y0 - glyphs[i].y_offset * font_size}, "Tm");
        for (std::size_t k = i; k < j; ++k)
            if (glyphs[k].glyph_id == 0 || last_resort) {
                ValidationError e = ValidationError::of(ValidationKind::ContainsNotDefGlyph, glyphs[k].location);
                e.font = font.info().postscript_name.value_or("unknown");
                e.font_id = font.identity();
                e.text = std::string(text.substr(glyphs[k].text_start, glyphs[k].text_end - glyphs[k].text_start));
                ctx.register_validation_error(e);
            }
        float upem = pf->units_per_em();
        if (j == i + 1 && std::fabs(glyphs[i].x_offset) <= 0.001f) {
            std::string codes, shown;
            pf->get_gid({glyphs[i].glyph_id, color})->append_bytes(codes);
            show_string(shown, codes);
            operation({Operand::raw(shown)}, "Tj");
            x += glyphs[i].x_advance * font_size;
        } else {
            std::string arr = "[";
            float adj = 0;
            std::string pending;
            for (std::size_t k = i; k < j; ++k) {
                const VarnicGlyph& g = glyphs[k];
                PDFGlyph code = *pf->get_gid({g.glyph_id, color});
                auto advance = font.advance_width(g.glyph_id);
                float xo = g.x_offset * upem;
                adj += xo;
                if (std::fabs(adj) > 0.001f) {
                    if (!pending.empty()) {
                        show_string(arr, pending);
                        pending.clear();
                    } else if (arr.size() > 1) {
                        arr += ' ';
                    }
                    append_real(arr, adj / upem * -1000);
                    adj = 0;
                }
                code.append_bytes(pending);
                if (advance) adj += g.x_advance * upem - upem * *advance / font.info().units_per_em;
                adj -= xo;
                x += g.x_advance * font_size;
            }
            if (!pending.empty()) show_string(arr, pending);
            arr += ']';
            operation({Operand::raw(arr)}, "TJ");
        }
        y = y0 - glyphs[j - 1].y_advance * font_size;
        i = j;
    }
    if (reversed) operation({}, "EMC");
    if (span.actual_text) operation({}, "EMC");
}

void ContentBuilder::draw_glyphs(const std::optional<Fill>& fill, const std::optional<Stroke>& stroke,
                                 std::array<std::uint8_t, 3> color, float x, float y, float font_size,
                                 std::span<const VarnicGlyph> glyphs, const Font& font, std::string_view text,
                                 bool invisible, SerializeContext& ctx, ChunkContainer& cc) {
    if (!fill && !stroke) return;
    states_.save();
    if (fill) set_fill_opacity(fill->opacity);
    if (stroke) {
        set_stroke_opacity(stroke->opacity);
        set_fill_opacity(stroke->opacity);
    }
    if (glyphs.empty()) {
        states_.restore();
        return;
    }
    auto solid = [](const Paint& p) { return std::holds_alternative<Color>(p); };
    bool plain = (!fill || solid(fill->paint)) && (!stroke || solid(stroke->paint));
    std::optional<Rect> bounds;
    if (!plain || exact_stroke_bounds_) bounds = glyphs_bbox(glyphs, font, x, y, font_size);
    begin_isolated(bounds, ExtGState(), ctx, cc);
    paint_bounds_ = glyphs_bbox(glyphs, font, x, y, font_size);
    bool reversed = glyphs.size() >= 2;
    for (std::size_t i = 0; reversed && i + 1 < glyphs.size(); ++i)
        reversed = glyphs[i].text_start >= glyphs[i + 1].text_end;
    if (fill) content_set_fill_properties(*fill, ctx, cc);
    if (stroke) content_set_stroke_properties(*stroke, ctx, cc);
    operation({}, "BT");
    auto fc = ctx.register_font_container(font);
    int mode = invisible ? 3 : fill && stroke ? 2 : stroke ? 1 : 0;
    bool compatible = !reversed;
    for (std::size_t i = 0; compatible && i + 1 < glyphs.size(); ++i) {
        if (range_of(glyphs[i]) == range_of(glyphs[i + 1])) compatible = false;
        else if (register_glyph(*fc, glyphs[i], color, text, true)) compatible = false;
    }
    if (compatible) compatible = !register_glyph(*fc, glyphs.back(), color, text, true);
    if (compatible) {
        write_span(x, y, Span{0, glyphs.size(), std::nullopt}, glyphs, mode, font_size, *fc, color, text, false, ctx);
    } else {
        const auto& v = ctx.settings().validators;
        bool mapping = (v.a && *v.a != Archival::A1_B && *v.a != Archival::A2_B && *v.a != Archival::A3_B) || v.ua;
        Spanner spanner(glyphs, text, *fc, color, reversed, mapping);
        std::optional<Range> actual;
        while (auto s = spanner.next(actual))
            write_span(x, y, Span{s->first, s->second, actual}, glyphs, mode, font_size, *fc, color, text, reversed, ctx);
    }
    operation({}, "ET");
    end_isolated();
    states_.restore();
}

namespace {

std::string pdf_text_hex(std::string_view utf8) {
    Chunk c;
    c.text(utf8);
    return c.bytes();
}

}  // namespace

}  // namespace ostrel::varnic
