#include "quorvane/fonts/stroke_font.hpp"

#include "ostrel/base/white_space.hpp"

#include <cmath>
#include <optional>

#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/shaping.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts {

bool is_white_space(char32_t c) { return ostrel::base::is_unicode_space(c); }

bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

double stroke_factor(char32_t c) {
    if (auto g = stroke::glyph(c)) return (g->width + STROKE_GAP) / 6.0;
    if (is_white_space(c)) return 2.0 / 3.0;
    return 14.0 / 15.0;
}

void draw_stroke_glyph(std::vector<Polyline>& lines, std::string_view strokes, double x, double u,
                       double w, double k) {
    std::size_t pos = 0;
    while (pos < strokes.size()) {
        std::size_t end = strokes.find(' ', pos);
        if (end == std::string_view::npos) end = strokes.size();
        std::string_view token = strokes.substr(pos, end - pos);
        pos = end + 1;
        Polyline line;
        for (std::size_t i = 0; i + 1 < token.size(); i += 2) {
            if (token[i] < '0' || token[i + 1] < 'a') continue;
            double gx = token[i] - '0';
            double gy = (token[i + 1] - 'a') - 2;
            line.push_back({x + gx * u * w + k * gy * u, gy * u});
        }
        if (line.empty()) continue;
        // A single point would draw nothing: make it a short dash.
        if (line.size() == 1) line.push_back({line[0].x + 0.2 * u, line[0].y});
        lines.push_back(std::move(line));
    }
}

void missing_glyph_box(std::vector<Polyline>& lines, double x, double h, double uw) {
    double r = x + 4.0 * uw;
    lines.push_back({{x, 0.0}, {r, 0.0}, {r, h}, {x, h}, {x, 0.0}});
}

double stroke_fallback_metrics(char32_t c, double cap_height, double h) {
    return is_wide(c) ? h / 1000.0 : h / cap_height;
}

double stroke_advance(char32_t c, double h, double w) {
    if (is_zero_width(c)) return 0.0;
    if (!stroke::glyph(c) && !is_white_space(c)) {
        if (auto g = ttf::fallback_glyph(c); g && *g)
            return w * stroke_fallback_metrics(c, (*g)->cap_height, h) * (*g)->advance;
    }
    return w * h * stroke_factor(c);
}

namespace {

// An underline or overline being drawn along the pen.
struct Deco {
    std::optional<double> start;
    double y = 0.0;

    void step(bool on, double pen, std::vector<Polyline>& lines) {
        if (on && !start) start = pen;
        if (!on && start) {
            lines.push_back({{*start, y}, {pen, y}});
            start.reset();
        }
    }
    void finish(double end, std::vector<Polyline>& lines) {
        if (start) lines.push_back({{*start, y}, {end, y}});
        start.reset();
    }
};

struct PlainStroke {
    double h, w, u, k;
    Shaped out;
    double pen = 0.0;
    std::size_t budget = POINT_BUDGET;

    // Draws a borrowed outline glyph; returns its advance before the width factor.
    std::optional<double> borrowed(char32_t c) {
        auto found = ttf::fallback_glyph(c);
        if (!found || !*found) return std::nullopt;
        const ttf::GlyphOutline& g = **found;
        double s = stroke_fallback_metrics(c, g.cap_height, h);
        double y0 = is_wide(c) ? 0.12 * h : 0.0;
        if (g.point_count <= budget) {
            budget -= g.point_count;
            auto contours = ttf::place_glyph_at(g, pen, y0, s, w, k);
            if (!contours.empty())
                out.push_glyph(std::move(contours), ttf::text_glyph_at(pen + k * y0, y0, s, w, k, g, c));
        }
        return s * g.advance;
    }

    // Draws one character; returns its trailing gap.
    double put(char32_t c, double& advance) {
        double gap = STROKE_GAP * u * w;
        advance = stroke_factor(c) * h;
        if (auto g = stroke::glyph(c)) {
            draw_stroke_glyph(out.lines, g->strokes, pen, u, w, k);
        } else if (!is_white_space(c)) {
            if (auto a = borrowed(c)) {
                advance = *a;
                gap = 0.0;
            } else {
                missing_glyph_box(out.lines, pen, h, u * w);
            }
        }
        return gap;
    }
};

}  // namespace

Shaped shape_stroke_dir(std::string_view text, std::uint8_t base_dir, double height,
                        double width_factor, double oblique) {
    double h = clean_height(height);
    double w = clean_width_factor(width_factor);
    if (needs_complex(text) || base_dir == bidi::RTL) {
        if (auto s = complex::shape(nullptr, text, base_dir, h, w, oblique)) return std::move(*s);
    }
    PlainStroke run{h, w, h / 6.0, shear_of(oblique), {}};
    Deco under{std::nullopt, -0.2 * h}, over{std::nullopt, 1.2 * h};
    std::optional<double> last_gap;
    for (const DecodedChar& d : decode_controls(text)) {
        if (is_zero_width(d.ch)) continue;
        double advance = 0.0;
        last_gap = run.put(d.ch, advance);
        under.step(d.underline, run.pen, run.out.lines);
        over.step(d.overline, run.pen, run.out.lines);
        run.pen += advance * w;
    }
    double width = last_gap ? run.pen - *last_gap : 0.0;
    if (!(width >= 0.0)) width = 0.0;
    under.finish(width, run.out.lines);
    over.finish(width, run.out.lines);
    run.out.width = width;
    return std::move(run.out);
}

}  // namespace quorvane::fonts
