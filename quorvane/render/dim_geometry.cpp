#include "quorvane/render/dim_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/render/dim_config.hpp"
#include "quorvane/render/text_entity.hpp"
#include "quorvane/render/dim_text.hpp"

namespace quorvane::render::dim {

namespace {

using arrowheads::Arrowhead;
using geom::Vec2;

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
double usable(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

// The parts of segment a→b outside the open disc, as parameter ranges.
std::vector<std::pair<double, double>> outside_parts(Vec2 a, Vec2 b, Vec2 c, double r) {
    const Vec2 d = b - a, f = a - c;
    const double qa = dot(d, d);
    if (qa < 1e-24) return {{0.0, 1.0}};
    const double qb = 2.0 * dot(f, d), qe = dot(f, f) - r * r, disc = qb * qb - 4.0 * qa * qe;
    if (!(disc > 0.0)) return {{0.0, 1.0}};
    const double sq = std::sqrt(disc), t1 = (-qb - sq) / (2.0 * qa), t2 = (-qb + sq) / (2.0 * qa);
    if (t2 <= 0.0 || t1 >= 1.0) return {{0.0, 1.0}};
    std::vector<std::pair<double, double>> out;
    if (t1 > 0.0) out.emplace_back(0.0, t1);
    if (t2 < 1.0) out.emplace_back(t2, 1.0);
    return out;
}

std::vector<std::vector<Vec2>> cut_line(const std::vector<Vec2>& line, Vec2 c, double r) {
    std::vector<std::vector<Vec2>> pieces;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], b = line[i + 1];
        for (const auto& [s, t] : outside_parts(a, b, c, r)) {
            const Vec2 p = s == 0.0 ? a : a + (b - a) * s, q = t == 1.0 ? b : a + (b - a) * t;
            if (!pieces.empty() && pieces.back().back() == p) {
                pieces.back().push_back(q);
            } else if (std::hypot(q.x - p.x, q.y - p.y) >= 1e-12) {
                pieces.push_back({p, q});
            }
        }
    }
    return pieces;
}

}  // namespace

void DimGeometry::add_line(std::vector<Vec2> line, LineRole role) {
    if (line.size() < 2) return;
    lines.push_back(std::move(line));
    roles.push_back(role);
}

void DimGeometry::ext_n(std::vector<Vec2> line, bool second) {
    if (line.size() < 2) return;
    if (second) ext2_lines.push_back(lines.size());
    add_line(std::move(line), LineRole::Ext);
}

void DimGeometry::text_mark(std::vector<Vec2> line) {
    if (line.size() < 2) return;
    text_marks.push_back(lines.size());
    add_line(std::move(line), LineRole::Dim);
}

void DimGeometry::cut(std::uint8_t which, Vec2 c, double r) {
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y)) return;
    const std::size_t n = std::min(lines.size(), roles.size());
    const auto listed = [](const std::vector<std::size_t>& v, std::size_t i) {
        return std::find(v.begin(), v.end(), i) != v.end();
    };
    DimGeometry out;
    for (std::size_t i = 0; i < n; ++i) {
        const bool mark = listed(text_marks, i), ext2 = listed(ext2_lines, i);
        std::vector<std::vector<Vec2>> pieces;
        if (which == 2 || static_cast<std::uint8_t>(roles[i]) == which) pieces = cut_line(lines[i], c, r);
        else pieces.push_back(std::move(lines[i]));
        for (auto& p : pieces) {
            if (mark) out.text_marks.push_back(out.lines.size());
            if (ext2) out.ext2_lines.push_back(out.lines.size());
            out.lines.push_back(std::move(p));
            out.roles.push_back(roles[i]);
        }
    }
    lines = std::move(out.lines);
    roles = std::move(out.roles);
    text_marks = std::move(out.text_marks);
    ext2_lines = std::move(out.ext2_lines);
}

std::string DimGeometry::mtext_contents() const { return text::encode_mtext(text); }

double DimConfig::end(DimGeometry& g, Arrowhead kind, Vec2 at, Vec2 d) const {
    if (ticks) {
        if (d.x < -1e-12 || (std::abs(d.x) <= 1e-12 && d.y < 0.0)) d = d * -1.0;
        const Vec2 v{d.x - d.y, d.x + d.y};
        const double len = std::hypot(v.x, v.y);
        const Vec2 u = len > 1e-9 ? v / len : Vec2{0.0, 0.0};
        g.add_line({at - u * tick_size, at + u * tick_size}, LineRole::Dim);
        return 0.0;
    }
    arrowheads::ArrowGeom shape = arrowheads::arrowhead(kind, at, d, arrow_size);
    for (auto& l : shape.lines) g.add_line(std::move(l), LineRole::Dim);
    for (std::size_t k = 0; k + 3 <= shape.fills.size(); k += 3)
        g.fills.push_back({shape.fills[k], shape.fills[k + 1], shape.fills[k + 2]});
    return arrowheads::setback(kind, arrow_size);
}

std::pair<double, double> DimConfig::measure(std::string_view contents) const {
    if (contents.empty() || !(text_height > 0.0) || !std::isfinite(text_height)) return {0.0, 0.0};
    fonts::mtext::MTextParams p;
    p.font = text.font;
    p.height = text_height;
    p.width_factor = width_factor;
    p.oblique = text.oblique;
    const fonts::mtext::MTextLayout layout = fonts::mtext::layout_mtext_with(contents, p);
    const auto extent = [](double lo, double hi) {
        const double e = hi - lo;
        if (std::isnan(e) || e < 0.0) return 0.0;
        return std::min(e, std::numeric_limits<double>::max());
    };
    return {extent(layout.frame_min.x, layout.frame_max.x), extent(layout.frame_min.y, layout.frame_max.y)};
}

bool DimConfig::tick_like() const {
    const auto no_room = [](Arrowhead k) {
        return k == Arrowhead::Oblique || k == Arrowhead::ArchTick || k == Arrowhead::Integral || k == Arrowhead::None;
    };
    return ticks || (no_room(arrow1) && no_room(arrow2));
}

DimGeometry dimension_geometry(const doc::Dimension& dimension, const doc::DimStyle& style, double fallback_scale) {
    return dimension_geometry_with(dimension, style, DimText{}, fallback_scale);
}

const doc::DimStyle& named_style(const doc::Drawing& drawing, const doc::Dimension& dimension) {
    static const doc::DimStyle standard{};
    const doc::DimStyle* named = drawing.dim_style(dimension.style);
    return named != nullptr ? *named : standard;
}

doc::DimStyle effective_style(const doc::Drawing& drawing, const doc::Dimension& dimension) {
    return named_style(drawing, dimension).with_overrides(dimension.overrides);
}

namespace detail {
DimConfig configure(const doc::Dimension& dimension, const doc::DimStyle& style, const DimText& text, double fallback) {
    DimConfig c;
    c.style = style.with_overrides(dimension.overrides);
    c.scale = usable(c.style.scale);
    if (c.scale == 0.0) c.scale = usable(fallback);
    if (c.scale == 0.0) c.scale = 1.0;
    c.text_height = text.height > 0.0 ? text.height : finite_or(c.style.text_height, 0.0) * c.scale;
    const auto arrow = [&](const std::string& own) {
        return arrowheads::parse(own.empty() ? c.style.arrow_block : own);
    };
    c.arrow1 = arrow(c.style.arrow_block1);
    c.arrow2 = arrow(c.style.arrow_block2);
    c.width_factor = std::isfinite(text.width_factor) && text.width_factor > 0.0 ? text.width_factor : 1.0;
    c.arrow_size = finite_or(c.style.arrow_size, 0.0) * c.scale;
    c.gap = std::abs(finite_or(c.style.text_gap, 0.0)) * c.scale;
    c.tick_size = finite_or(c.style.tick_size, 0.0) * c.scale;
    c.ticks = c.tick_size > 0.0;
    c.dimension = &dimension;
    c.text = text;
    return c;
}
}  // namespace detail

}  // namespace quorvane::render::dim

namespace quorvane::render::dim_draw {

dim::DimText dim_text_of(const doc::Drawing& drawing, std::string_view text_style) {
    const doc::TextStyle ts = text_entity::text_style(drawing, text_style);
    return {fonts::TextFont::resolve_style(ts.font, ts.big_font, ts.vertical), ts.height, ts.width_factor, ts.oblique};
}

dim::DimGeometry dimension_in(const doc::Drawing& drawing, const doc::Dimension& dimension) {
    double fallback = drawing.header.f64("DIMSCALE", 1.0);
    if (!std::isfinite(fallback)) fallback = 1.0;
    const doc::DimStyle& style = dim::named_style(drawing, dimension);
    const dim::DimText text = dim_text_of(drawing, style.with_overrides(dimension.overrides).text_style);
    return dim::dimension_geometry_with(dimension, style, text, fallback);
}

}  // namespace quorvane::render::dim_draw
