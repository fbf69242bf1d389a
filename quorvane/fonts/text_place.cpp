// Laying a single-line text out in its font and placing it in drawing coordinates.
#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/base/numeric.hpp"
#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/shaping.hpp"
#include "quorvane/fonts/shx_text.hpp"
#include "quorvane/fonts/stroke_font.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts {

Shaped layout(const TextFont& font, std::string_view text, double h, double w, double q) {
    if (const auto* shx = font.shx(); shx && shx->text) return shx::text::shape(*shx->text, text, h, w, q);
    if (const auto* ttf = font.ttf()) {
        if (auto s = ttf::shape_dir(ttf->face, text, bidi::LTR, h, w, q)) return std::move(*s);
    }
    return shape_stroke_dir(text, bidi::LTR, h, w, q);
}

namespace {

// Depth of the text's frame below the baseline.
double descent(const TextFont& font, double h) {
    if (const auto* ttf = font.ttf()) {
        if (auto r = ttf::descent_ratio(ttf->face)) return *r * h;
    }
    return h / 3.0;
}

// The reference point that the justification offsets are taken from.
Vec2 reference_point(const TextParams& p) {
    if (!p.align_pt) return p.insert;
    bool uses_align = (p.halign == HAlign::Left && p.valign != VAlign::Baseline) ||
                      p.halign == HAlign::Center || p.halign == HAlign::Right ||
                      p.halign == HAlign::Middle;
    return uses_align ? *p.align_pt : p.insert;
}

double clean_rotation(double r) { return std::isfinite(r) ? r : 0.0; }

// The angle of the aligned or fit span, in [0, 2pi).
double span_angle(Vec2 from, Vec2 to) {
    double a = std::atan2(to.y - from.y, to.x - from.x);
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, TAU);
    if (a < 0.0) a += TAU;
    return a >= TAU ? 0.0 : a;
}

struct Transform {
    double dx, dy, sx, sy, cos_r, sin_r;
    Vec2 p;
    Vec2 operator()(Vec2 v) const {
        double x = (v.x + dx) * sx, y = (v.y + dy) * sy;
        return {x * cos_r - y * sin_r + p.x, x * sin_r + y * cos_r + p.y};
    }
};

// Vertical middle of the ink, over every finite point of the layout.
std::optional<double> ink_middle(const Shaped& s) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    auto take = [&](const Polyline& line) {
        for (Vec2 v : line) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
            lo = std::min(lo, v.y);
            hi = std::max(hi, v.y);
        }
    };
    for (const auto& line : s.lines) take(line);
    for (const auto& glyph : s.outlines)
        for (const auto& contour : glyph) take(contour);
    if (lo > hi) return std::nullopt;
    return geom::mid_of(lo, hi);
}

}  // namespace

std::pair<double, double> justify_offset(const TextFont& font, const Shaped& s, HAlign halign,
                                         VAlign valign, double height) {
    double dx = 0.0;
    if (halign == HAlign::Center || halign == HAlign::Middle) dx = -s.width / 2.0;
    if (halign == HAlign::Right) dx = -s.width;
    if (halign == HAlign::Middle) {
        auto mid = ink_middle(s);
        return {dx, mid ? -*mid : -height / 2.0};
    }
    switch (valign) {
        case VAlign::Bottom: return {dx, descent(font, height)};
        case VAlign::Middle: return {dx, -height / 2.0};
        case VAlign::Top: return {dx, -height};
        case VAlign::Baseline: break;
    }
    return {dx, 0.0};
}

PlacedText place(const TextFont& font, std::string_view text, const TextParams& p) {
    double h = clean_height(p.height);
    double r = clean_rotation(p.rotation);
    double w = p.width_factor, q = p.oblique;
    if ((p.halign == HAlign::Aligned || p.halign == HAlign::Fit) && p.align_pt) {
        double d = p.insert.dist(*p.align_pt);
        r = span_angle(p.insert, *p.align_pt);
        double span_w = layout(font, text, h, w, q).width;
        if (d > 1e-12 && span_w > 1e-12) {
            if (p.halign == HAlign::Aligned) h = h * d / span_w;
            else w = w * d / span_w;
        }
    }
    Shaped s = layout(font, text, h, w, q);
    Vec2 ref = reference_point(p);
    auto [dx, dy] = justify_offset(font, s, p.halign, p.valign, h);
    Transform t{dx, dy, p.backwards ? -1.0 : 1.0, p.upside_down ? -1.0 : 1.0, std::cos(r), std::sin(r), ref};
    s.map(t);

    double e = descent(font, h);
    PlacedText out{std::move(s), {}, {}};
    double inf = std::numeric_limits<double>::infinity();
    out.min = {inf, inf};
    out.max = {-inf, -inf};
    double width = out.shaped.width;
    for (Vec2 c : {Vec2{0.0, -e}, Vec2{width, -e}, Vec2{width, h}, Vec2{0.0, h}}) {
        Vec2 v = t(c);
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        out.min = {std::min(out.min.x, v.x), std::min(out.min.y, v.y)};
        out.max = {std::max(out.max.x, v.x), std::max(out.max.y, v.y)};
    }
    return out;
}

Vec2 baseline_start(const TextFont& font, std::string_view text, const TextParams& p) {
    if (p.halign == HAlign::Aligned || p.halign == HAlign::Fit) return p.insert;
    double h = clean_height(p.height);
    Shaped s = layout(font, text, h, p.width_factor, p.oblique);
    auto [dx, dy] = justify_offset(font, s, p.halign, p.valign, h);
    if (p.backwards) dx = -dx;
    if (p.upside_down) dy = -dy;
    double r = clean_rotation(p.rotation);
    Vec2 ref = reference_point(p);
    return {ref.x + dx * std::cos(r) - dy * std::sin(r), ref.y + dx * std::sin(r) + dy * std::cos(r)};
}

double line_width(std::string_view text, double height, double width_factor) {
    if (needs_complex(text)) {
        if (auto s = complex::shape(nullptr, text, bidi::AUTO, clean_height(height),
                                    clean_width_factor(width_factor), 0.0))
            return s->width;
    }
    auto chars = decode_controls(text);
    double total = 0.0;
    for (const auto& d : chars) total += stroke_advance(d.ch, height, width_factor);
    // The trailing gap belongs to stroke glyphs, white space and boxes, not to borrowed glyphs.
    bool borrowed_last = false;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        char32_t c = it->ch;
        if (is_zero_width(c)) continue;
        if (!stroke::glyph(c) && !is_white_space(c)) {
            auto g = ttf::fallback_glyph(c);
            borrowed_last = g && *g;
        }
        break;
    }
    if (!borrowed_last) total -= (4.0 / 15.0) * height * width_factor;
    return total > 0.0 ? total : 0.0;
}

}  // namespace quorvane::fonts
