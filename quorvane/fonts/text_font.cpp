#include "quorvane/fonts/text_font.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"

namespace quorvane::fonts {

double clean_height(double h) { return std::isfinite(h) && h > 0.0 ? h : 1.0; }

double clean_width_factor(double w) { return std::isfinite(w) && std::fabs(w) > 1e-6 ? w : 1.0; }

double shear_of(double oblique) {
    double k = std::tan(oblique);
    // tan of a non-finite angle is NaN: treat it as no slant rather than poisoning points.
    if (std::isnan(k)) return 0.0;
    return std::clamp(k, -10.0, 10.0);
}

void Shaped::push_glyph(Contours contours, TextGlyph glyph) {
    if (contours.empty() && glyph.ch == NO_CHAR) return;
    if (glyph.ch != NO_CHAR) {
        glyph.outline = outlines.size();
        glyphs.push_back(std::move(glyph));
    }
    outlines.push_back(std::move(contours));
}

void Shaped::extend(Shaped other) {
    std::size_t base = outlines.size();
    for (auto& g : other.glyphs) {
        g.outline += base;
        glyphs.push_back(std::move(g));
    }
    std::move(other.lines.begin(), other.lines.end(), std::back_inserter(lines));
    std::move(other.outlines.begin(), other.outlines.end(), std::back_inserter(outlines));
}

namespace {

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

int hex_digit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

// The character of a "\U+XXXX" escape at i, when all seven characters are there, the four
// are hexadecimal digits and the code is not a surrogate.
std::optional<char32_t> unicode_escape(const std::vector<char32_t>& s, std::size_t i) {
    if (i + 7 > s.size() || s[i] != U'\\' || ostrel::base::ascii_lower(s[i + 1]) != U'u' || s[i + 2] != U'+')
        return std::nullopt;
    char32_t code = 0;
    for (std::size_t j = i + 3; j < i + 7; ++j) {
        int d = hex_digit(s[j]);
        if (d < 0) return std::nullopt;
        code = code * 16 + static_cast<char32_t>(d);
    }
    if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;
    return code;
}

}  // namespace

std::vector<DecodedChar> decode_controls(std::string_view text) {
    std::vector<char32_t> s = ostrel::base::code_points(text);
    std::vector<DecodedChar> out;
    out.reserve(s.size());
    bool under = false, over = false;
    auto push = [&](char32_t c) { out.push_back({c, under, over}); };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == U'%' && i + 1 < s.size() && s[i + 1] == U'%') {
            char32_t c = i + 2 < s.size() ? ostrel::base::ascii_lower(s[i + 2]) : U' ';
            switch (c) {
                case U'%': push(U'%'); i += 3; continue;
                case U'c': push(0x2300); i += 3; continue;
                case U'd': push(0x00B0); i += 3; continue;
                case U'p': push(0x00B1); i += 3; continue;
                case U'u': under = !under; i += 3; continue;
                case U'o': over = !over; i += 3; continue;
                default: break;
            }
            if (is_digit(c)) {
                std::size_t j = i + 2;
                char32_t code = 0;
                while (j < s.size() && j < i + 5 && is_digit(s[j])) code = code * 10 + (s[j++] - U'0');
                push(code);
                i = j;
                continue;
            }
            // Not a code: the first "%" stands for itself and the second is read again.
            push(U'%');
            ++i;
            continue;
        }
        if (auto c = unicode_escape(s, i)) {
            push(*c);
            i += 7;
            continue;
        }
        push(s[i]);
        ++i;
    }
    return out;
}

std::vector<Polyline> decorations(std::span<const DecoSpan> spans, double height) {
    std::vector<Polyline> out;
    auto runs = [&](bool DecoSpan::*flag, double y) {
        std::optional<std::pair<double, double>> run;
        for (const auto& s : spans) {
            if (s.*flag) {
                if (run) run->second = s.x1;
                else run = std::pair{s.x0, s.x1};
            } else if (run) {
                out.push_back({{run->first, y}, {run->second, y}});
                run.reset();
            }
        }
        if (run) out.push_back({{run->first, y}, {run->second, y}});
    };
    runs(&DecoSpan::underline, -0.2 * height);
    runs(&DecoSpan::overline, 1.2 * height);
    return out;
}

bool needs_complex(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = ostrel::base::utf8_at(text, i);
        i += std::max<std::size_t>(c.len, 1);
        if (c.cp >= 0x0E00 && c.cp <= 0x0E7F) return true;
        switch (u_charDirection(static_cast<UChar32>(c.cp))) {
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC:
            case U_RIGHT_TO_LEFT_EMBEDDING:
            case U_RIGHT_TO_LEFT_ISOLATE:
            case U_RIGHT_TO_LEFT_OVERRIDE: return true;
            default: break;
        }
    }
    return false;
}

}  // namespace quorvane::fonts
