#include "quorvane/render/dim_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "quorvane/render/arrowheads.hpp"
#include "quorvane/render/dim_measure.hpp"

namespace quorvane::render::dim {

std::string DimGeometry::mtext_contents() const { return text; }

void DimGeometry::text_mark(std::vector<geom::Vec2> line) {
    text_marks.push_back(lines.size());
    lines.push_back(std::move(line));
    roles.push_back(DIMENSION_LINE);
}

}  // namespace quorvane::render::dim

namespace quorvane::render::dim_draw {

namespace {

using dim::DimGeometry;
using dim::arrowheads::Arrowhead;
using geom::Vec2;

Vec2 xy(const geom::Vec3& p) { return {p.x, p.y}; }

Vec2 unit(Vec2 d) {
    const double len = std::hypot(d.x, d.y);
    return std::isfinite(len) && len > 0.0 ? Vec2{d.x / len, d.y / len} : Vec2{1.0, 0.0};
}

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

struct Drawer {
    const doc::DimStyle& style;
    double scale;
    DimGeometry g;

    double arrow_size() const { return finite_or(style.arrow_size, 0.0) * scale; }

    void line(Vec2 a, Vec2 b, dim::LineRole role) {
        g.lines.push_back({a, b});
        g.roles.push_back(role);
    }

    // An arrowhead with its tip at `tip`, its body toward `from`.
    void arrow(Vec2 tip, Vec2 from, std::string_view block) {
        const auto shape = dim::arrowheads::arrowhead(dim::arrowheads::parse(block), tip, tip - from, arrow_size());
        for (const auto& poly : shape.polylines) {
            g.lines.push_back(poly);
            g.roles.push_back(dim::DIMENSION_LINE);
        }
        for (std::size_t k = 0; k + 2 < shape.triangles.size(); k += 3)
            g.fills.push_back({shape.triangles[k], shape.triangles[k + 1], shape.triangles[k + 2]});
    }

    std::string_view first_arrow() const { return style.arrow_block1.empty() ? style.arrow_block : style.arrow_block1; }
    std::string_view second_arrow() const {
        return style.arrow_block2.empty() ? style.arrow_block : style.arrow_block2;
    }

    // Extension line from a measured point to its foot on the dimension line.
    void extension(Vec2 origin, Vec2 foot) {
        const Vec2 d = foot - origin;
        if (std::hypot(d.x, d.y) == 0.0) return;
        const Vec2 u = unit(d);
        line(origin + u * (finite_or(style.ext_offset, 0.0) * scale), foot + u * (finite_or(style.ext_extend, 0.0) * scale),
             dim::EXTENSION_LINE);
    }

    void linear(const doc::Dimension& d, Vec2 direction) {
        const Vec2 on_line = xy(d.defpt);
        const Vec2 p1 = xy(d.p13), p2 = xy(d.p14);
        const Vec2 foot1 = on_line + direction * dot(p1 - on_line, direction);
        const Vec2 foot2 = on_line + direction * dot(p2 - on_line, direction);
        if (!style.suppress_ext1) extension(p1, foot1);
        if (!style.suppress_ext2) extension(p2, foot2);
        line(foot1, foot2, dim::DIMENSION_LINE);
        arrow(foot1, foot2, first_arrow());
        arrow(foot2, foot1, second_arrow());
    }

    void radial(const doc::Dimension& d, bool both_ends) {
        const Vec2 a = xy(d.defpt), b = xy(d.p15);
        line(a, b, dim::DIMENSION_LINE);
        arrow(b, a, second_arrow());
        if (both_ends) arrow(a, b, first_arrow());
    }
};

std::string number_text(double value, const doc::DimStyle& style) {
    const int decimals = std::min<int>(style.decimals, 8);
    std::string s = fmt::format("{:.{}f}", finite_or(value, 0.0), decimals);
    if (s == "-" + fmt::format("{:.{}f}", 0.0, decimals)) s.erase(0, 1);
    const auto dot_at = s.find('.');
    if (dot_at != std::string::npos && style.decimal_separator != ".") s.replace(dot_at, 1, style.decimal_separator);
    return s;
}

// The style's suffix holds "<>" where the value goes; without it the value comes first.
std::string measured_text(const doc::Dimension& d, const doc::DimStyle& style) {
    double value = d.measurement * finite_or(style.linear_factor, 1.0);
    std::string measured = number_text(value, style);
    if (d.kind.kind() == doc::DimKind::Kind::Diameter) measured = "%%c" + measured;
    if (d.kind.kind() == doc::DimKind::Kind::Radius) measured = "R" + measured;
    const std::string& post = style.post;
    const auto slot = post.find("<>");
    if (slot == std::string::npos) measured += post;
    else measured = post.substr(0, slot) + measured + post.substr(slot + 2);
    if (d.text.empty()) return measured;
    if (d.text == " ") return {};
    std::string user = d.text;
    if (const auto at = user.find("<>"); at != std::string::npos) user.replace(at, 2, measured);
    return user;
}

double usable_scale(double scale) { return std::isfinite(scale) && scale > 0.0 ? scale : 0.0; }

}  // namespace

dim::DimGeometry dimension_geometry(const doc::Dimension& dimension, const doc::DimStyle& named,
                                    double fallback_scale) {
    const doc::DimStyle style = named.with_overrides(dimension.overrides);
    double scale = usable_scale(style.scale);
    if (scale == 0.0) scale = usable_scale(fallback_scale);
    if (scale == 0.0) scale = 1.0;
    Drawer dr{style, scale, {}};
    using K = doc::DimKind::Kind;
    switch (dimension.kind.kind()) {
        case K::Linear: {
            const double a = finite_or(dimension.kind.rotation(), 0.0);
            dr.linear(dimension, Vec2{std::cos(a), std::sin(a)});
            break;
        }
        case K::Aligned: dr.linear(dimension, unit(xy(dimension.p14) - xy(dimension.p13))); break;
        case K::Radius: dr.radial(dimension, false); break;
        case K::Diameter: dr.radial(dimension, true); break;
        case K::Ordinate: dr.line(xy(dimension.p13), xy(dimension.p14), dim::DIMENSION_LINE); break;
        default: break;
    }
    DimGeometry g = std::move(dr.g);
    g.measurement = dim::measured_value(dimension);
    g.text = measured_text(dimension, style);
    if (!g.text.empty()) {
        g.text_position = xy(dimension.text_mid);
        g.text_height = finite_or(style.text_height, 0.0) * scale;
        g.text_rotation = finite_or(dimension.text_rotation, 0.0);
        const double half_w = g.text_height * 0.6 * static_cast<double>(g.text.size()) / 2.0, half_h = g.text_height / 2.0;
        const Vec2 c = *g.text_position;
        g.text_box = {c + Vec2{-half_w, -half_h}, c + Vec2{half_w, -half_h}, c + Vec2{half_w, half_h},
                      c + Vec2{-half_w, half_h}};
    }
    return g;
}

dim::DimGeometry dimension_in(const doc::Drawing& drawing, const doc::Dimension& dimension) {
    const doc::DimStyle* named = drawing.dim_style(dimension.style);
    return dimension_geometry(dimension, named != nullptr ? *named : doc::DimStyle{},
                              drawing.header.f64("DIMSCALE", 1.0));
}

}  // namespace quorvane::render::dim_draw
