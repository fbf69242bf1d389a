// The per-kind drawers and the passes that run after every kind: the text
// rotation override, breaks, the inspection frame, the text background, the
// basic-dimension box and the displayed text.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/render/dim_config.hpp"
#include "quorvane/render/dim_geometry.hpp"
#include "quorvane/render/dim_measure.hpp"
#include "quorvane/render/dim_text.hpp"

namespace quorvane::render::dim {

namespace {

using geom::Vec2;
using K = doc::DimKind::Kind;

Vec2 xy(const geom::Vec3& p) { return {p.x, p.y}; }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

Vec2 unit(Vec2 d) {
    const double len = std::hypot(d.x, d.y);
    return std::isfinite(len) && len > 0.0 ? Vec2{d.x / len, d.y / len} : Vec2{1.0, 0.0};
}

struct Drawer {
    const DimConfig& c;
    DimGeometry& g;

    // Extension line from a measured point past its foot on the dimension line.
    void extension(Vec2 origin, Vec2 foot, bool second) {
        const Vec2 d = foot - origin;
        if (std::hypot(d.x, d.y) == 0.0) return;
        const Vec2 u = unit(d);
        g.ext_n({origin + u * (finite_or(c.style.ext_offset, 0.0) * c.scale),
                 foot + u * (finite_or(c.style.ext_extend, 0.0) * c.scale)},
                second);
    }

    // A dimension line between two tips with an arrowhead at each end wanted.
    void dim_line(Vec2 a, Vec2 b, bool arrow_a, bool arrow_b) {
        const Vec2 u = unit(a - b);
        const double sa = arrow_a ? c.end(g, c.arrow1, a, u) : 0.0;
        const double sb = arrow_b ? c.end(g, c.arrow2, b, u * -1.0) : 0.0;
        g.add_line({a - u * sa, b + u * sb}, LineRole::Dim);
    }

    void linear(Vec2 direction) {
        const doc::Dimension& d = *c.dimension;
        const Vec2 on_line = xy(d.defpt), p1 = xy(d.first_measured), p2 = xy(d.second_measured);
        const Vec2 foot1 = on_line + direction * dot(p1 - on_line, direction);
        const Vec2 foot2 = on_line + direction * dot(p2 - on_line, direction);
        if (!c.style.suppress_ext1) extension(p1, foot1, false);
        if (!c.style.suppress_ext2) extension(p2, foot2, true);
        dim_line(foot1, foot2, true, true);
    }

    void radial(bool diameter) {
        const doc::Dimension& d = *c.dimension;
        const Vec2 a = xy(d.defpt), b = xy(d.third_measured);
        const Vec2 u = unit(b - a);
        const double sb = c.end(g, c.arrow2, b, u);
        const double sa = diameter ? c.end(g, c.arrow1, a, u * -1.0) : 0.0;
        g.add_line({a + u * sa, b - u * sb}, LineRole::Dim);
    }

    void draw() {
        const doc::Dimension& d = *c.dimension;
        switch (d.kind.kind()) {
            case K::Linear: {
                const double a = finite_or(d.kind.rotation(), 0.0);
                linear(Vec2{std::cos(a), std::sin(a)});
                break;
            }
            case K::Aligned: linear(unit(xy(d.second_measured) - xy(d.first_measured))); break;
            case K::Radius: radial(false); break;
            case K::Diameter: radial(true); break;
            case K::Ordinate: g.add_line({xy(d.first_measured), xy(d.second_measured)}, LineRole::Dim); break;
            default: break;
        }
        g.measurement = measured_value(d);
        g.contents = text::measured_text(d, c.style, g.measurement);
    }
};

struct Frame {
    Vec2 c, u, n;
    Vec2 at(double along, double across) const { return c + u * along + n * across; }
};

Frame text_frame(const DimGeometry& g) {
    return {g.text_pos, {std::cos(g.rotation), std::sin(g.rotation)}, {-std::sin(g.rotation), std::cos(g.rotation)}};
}

void inspection_frame(const DimConfig& cfg, DimGeometry& g, const doc::Inspection& ins) {
    const auto [w, h] = cfg.measure(g.contents);
    const Frame f = text_frame(g);
    const double hw = w / 2 + cfg.gap, hh = h / 2 + cfg.gap;
    const double wl = cfg.measure(ins.label).first, wr = cfg.measure(ins.rate).first;
    const double sep = std::max(cfg.measure("x  x").first - 2 * cfg.measure("x").first, 0.0);
    const double k = (ins.label.empty() ? 0.0 : 1.0) + (ins.rate.empty() ? 0.0 : 1.0);
    const auto divider = [&](double t) { g.text_mark({f.at(t, -hh), f.at(t, hh)}); };
    double x = -w / 2;
    if (!ins.label.empty()) {
        divider(x + wl + sep / 2);
        x += wl + sep;
    }
    if (!ins.rate.empty()) divider(x + std::max(w - wl - wr - k * sep, 0.0) + sep / 2);
    g.text_mark({f.at(-hw, hh), f.at(hw, hh)});
    g.text_mark({f.at(-hw, -hh), f.at(hw, -hh)});
    for (const double s : {-1.0, 1.0}) {
        if (ins.shape == 1) {
            g.text_mark({f.at(s * hw, hh), f.at(s * (hw + hh), 0.0), f.at(s * hw, -hh)});
            continue;
        }
        std::vector<Vec2> arc;
        for (int i = 0; i <= 12; ++i) {
            const double a = i * std::numbers::pi / 12;
            arc.push_back(f.at(s * (hw + hh * std::sin(a)), hh * std::cos(a)));
        }
        g.text_mark(std::move(arc));
    }
}

void basic_box(const DimConfig& cfg, DimGeometry& g) {
    const auto [w, h] = cfg.measure(g.contents);
    double hx = w / 2, hb = h / 2, ht = h / 2;
    if (cfg.dimension->kind.kind() == K::ArcLength && cfg.style.arc_symbol == 1) {
        hx = std::fmax(w / 2, cfg.text_height / 2);
        ht = std::fmax(h / 2, h / 2 + cfg.gap / 2 + 0.35 * cfg.text_height);
    }
    const Frame f = text_frame(g);
    const double gp = cfg.gap;
    const std::array<Vec2, 4> k{f.at(-(hx + gp), -(hb + gp)), f.at(hx + gp, -(hb + gp)), f.at(hx + gp, ht + gp),
                                f.at(-(hx + gp), ht + gp)};
    for (std::size_t i = 0; i < 4; ++i) g.text_mark({k[i], k[(i + 1) % 4]});
}

void after_kind(const DimConfig& cfg, DimGeometry& g) {
    const doc::Dimension& d = *cfg.dimension;
    if (std::isfinite(d.text_rotation) && d.text_rotation != 0.0) g.rotation = d.text_rotation;
    const std::size_t breaks = std::min(d.marks.breaks.size(), MAX_BREAKS);
    for (std::size_t i = 0; i < breaks; ++i) g.cut(2, xy(d.marks.breaks[i].at), d.marks.breaks[i].size * 0.5);
    const bool framed = d.marks.inspect && d.marks.inspect->shape <= 1 && !g.contents.empty();
    if (framed) inspection_frame(cfg, g, *d.marks.inspect);
    if (cfg.style.text_fill != 0 && !g.contents.empty()) {
        const auto [w, h] = cfg.measure(g.contents);
        const Frame f = text_frame(g);
        const double hx = w / 2 + cfg.gap, hy = h / 2 + cfg.gap;
        g.text_fill = {f.at(-hx, -hy), f.at(hx, -hy), f.at(hx, hy), f.at(-hx, hy)};
    }
    if (cfg.style.text_gap < 0.0 && !g.contents.empty() && !framed) basic_box(cfg, g);
    g.text = text::decode_controls(g.contents);
}

}  // namespace

DimGeometry dimension_geometry_with(const doc::Dimension& dimension, const doc::DimStyle& style, const DimText& text,
                                    double fallback_scale) {
    const DimConfig cfg = detail::configure(dimension, style, text, fallback_scale);
    DimGeometry g;
    g.text_pos = xy(dimension.text_mid);
    g.text_height = cfg.text_height;
    Drawer{cfg, g}.draw();
    after_kind(cfg, g);
    return g;
}

}  // namespace quorvane::render::dim
