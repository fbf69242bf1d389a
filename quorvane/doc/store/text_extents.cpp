#include "quorvane/doc/store/text_extents.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/numeric.hpp"

namespace quorvane::doc::extents {

namespace {

// The rectangle (x0, y0)..(x1, y1), turned about the origin and moved to `at`.
geom::Bounds2 placed_rect(double x0, double y0, double x1, double y1, double rotation, geom::Vec2 at) {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const std::array<geom::Vec2, 4> corners{geom::Vec2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    geom::Bounds2 out;
    for (const geom::Vec2 p : corners) out.extend(geom::Vec2{p.x * c - p.y * s + at.x, p.x * s + p.y * c + at.y});
    return out;
}

double text_dx(HAlign h, double width) {
    switch (h) {
        case HAlign::Center:
        case HAlign::Middle: return -width / 2.0;
        case HAlign::Right: return -width;
        default: return 0.0;
    }
}

// Where the baseline lies relative to the anchor.
double text_dy(const Text& t) {
    const double h = t.height;
    if (t.halign == HAlign::Middle) return -h / 2.0;
    switch (t.valign) {
        case VAlign::Bottom: return h / 3.0;
        case VAlign::Middle: return -h / 2.0;
        case VAlign::Top: return -h;
        default: return 0.0;
    }
}

geom::Vec2 text_anchor(const Text& t) {
    const bool from_insert = (t.halign == HAlign::Left && t.valign == VAlign::Baseline) ||
                             t.halign == HAlign::Aligned || t.halign == HAlign::Fit;
    if (from_insert || !t.align_pt) return {t.insert.x, t.insert.y};
    return {t.align_pt->x, t.align_pt->y};
}

bool paragraph_at(std::string_view s, std::size_t i) { return s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'P'; }

struct LineCount {
    std::size_t lines = 1;
    std::size_t longest = 0;  // characters
};

// Lines split at "\P"; format codes count as the characters they are.
LineCount count_lines(std::string_view s) {
    LineCount out;
    std::size_t current = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (paragraph_at(s, i)) {
            out.longest = std::max(out.longest, current);
            current = 0;
            ++out.lines;
            i += 2;
            continue;
        }
        i += ostrel::base::utf8_at(s, i).len;
        ++current;
    }
    out.longest = std::max(out.longest, current);
    return out;
}

struct Size {
    double width;
    double height;
};

// Columns replace the estimate by the defined layout: the column widths and
// gutters across, the tallest given column height down when there is one.
Size column_size(const MTextColumns& cols, double width, Size estimate) {
    const double k = std::max<double>(cols.count, 1.0);
    const double gutter = cols.gutter > 0.0 ? cols.gutter : 0.0;
    Size out{width * k + (k - 1.0) * gutter, estimate.height};
    double tallest = cols.height;
    for (const double h : cols.heights) tallest = nan_max(tallest, h);
    tallest = nan_max(tallest, 0.0);
    if (tallest > 0.0) out.height = tallest;
    return out;
}

// Horizontal offset and top edge for an attachment point; values outside 1
// to 9 attach at the top left.
double attach_dx(std::uint8_t attach, double width) {
    if (attach < 1 || attach > 9) return 0.0;
    switch ((attach - 1) % 3) {
        case 1: return -width / 2.0;
        case 2: return -width;
        default: return 0.0;
    }
}

double attach_top(std::uint8_t attach, double height) {
    if (attach >= 4 && attach <= 6) return height / 2.0;
    if (attach >= 7 && attach <= 9) return height;
    return 0.0;
}

}  // namespace

geom::Bounds2 text_box(const Text& text, std::size_t chars) {
    const double h = text.height;
    const double n = chars == 0 ? 1.0 : static_cast<double>(chars);
    double f = std::fabs(text.width_factor);
    if (!(f >= 0.01)) f = 0.01;
    const double width = n * f * 0.9 * h;
    const double dx = text_dx(text.halign, width);
    const double dy = text_dy(text);
    return placed_rect(dx, dy, dx + width, dy + h, text.rotation, text_anchor(text));
}

geom::Bounds2 mtext_box(const MText& mtext) {
    const double h = mtext.height;
    const LineCount lc = count_lines(mtext.contents);
    const double estimate = 0.8 * h * static_cast<double>(lc.longest);
    Size size{mtext.width > 0.0 ? nan_min(mtext.width, estimate) : estimate,
              static_cast<double>(lc.lines) * 1.66 * h};
    if (mtext.width > 0.0 && mtext.columns) size = column_size(*mtext.columns, mtext.width, size);
    const double dx = attach_dx(mtext.attach, size.width);
    const double top = attach_top(mtext.attach, size.height);
    return placed_rect(dx, top - size.height, dx + size.width, top, mtext.rotation, {mtext.insert.x, mtext.insert.y});
}

bool blank(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '~') {
            i += 2;
            continue;
        }
        const ostrel::base::Utf8Char c = ostrel::base::utf8_at(text, i);
        if (!ostrel::base::is_unicode_space(c.cp)) return false;
        i += c.len;
    }
    return true;
}

}  // namespace quorvane::doc::extents
