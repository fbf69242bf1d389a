// The dispatch to the per-kind drawers and the passes that run after every
// kind: the text rotation override, breaks, the inspection frame, the text
// background, the basic-dimension box and the shaped text.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/render/dim_config.hpp"
#include "quorvane/render/dim_geometry.hpp"
#include "quorvane/render/dim_text.hpp"

namespace quorvane::render::dim {

namespace {

using geom::Vec2;
using K = doc::DimKind::Kind;

Vec2 xy(const geom::Vec3& p) { return {p.x, p.y}; }

void draw_kind(const DimConfig& c, DimGeometry& g) {
    const doc::Dimension& d = *c.dimension;
    double angle = 0.0;
    Vec2 pos = g.text_pos;
    switch (d.kind.kind()) {
        case K::Linear:
        case K::Aligned: linear::draw_linear(c, g, angle, pos); break;
        case K::Angular:
        case K::Angular3P: variants::draw_angular(c, g, angle, pos); break;
        case K::Diameter: variants::draw_radius_or_diameter(c, g, angle, pos); break;
        case K::Radius:
            if (d.marks.jogged) variants::draw_jogged_radius(c, g, angle, pos);
            else variants::draw_radius_or_diameter(c, g, angle, pos);
            break;
        case K::Ordinate: variants::draw_ordinate(c, g, angle, pos, d.kind.x_type()); break;
        case K::ArcLength: variants::draw_arc_length(c, g, angle, pos); break;
    }
    g.rotation = angle;
    g.text_pos = pos;
}

// The contents laid out centred on the text position at the text angle, all
// colour pieces in one shaped text.
fonts::Shaped shape_text(const DimConfig& c, const DimGeometry& g) {
    fonts::mtext::MTextParams p;
    p.font = c.text.font;
    p.insertion = g.text_pos;
    p.height = c.text_height;
    p.rotation = g.rotation;
    p.width_factor = c.width_factor;
    p.oblique = c.text.oblique;
    p.attachment = 5;
    fonts::mtext::MTextLayout layout = fonts::mtext::layout_mtext_with(g.contents, p);
    fonts::Shaped out;
    for (auto& piece : layout.pieces) out.extend(std::move(piece.shaped));
    return out;
}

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
    if (!g.contents.empty() && cfg.text_height > 0.0) g.shaped = shape_text(cfg, g);
}

}  // namespace

DimGeometry dimension_geometry_with(const doc::Dimension& dimension, const doc::DimStyle& style, const DimText& text,
                                    double fallback_scale) {
    const DimConfig cfg = detail::configure(dimension, style, text, fallback_scale);
    DimGeometry g;
    g.text_pos = xy(dimension.text_mid);
    g.text_height = cfg.text_height;
    draw_kind(cfg, g);
    after_kind(cfg, g);
    return g;
}

}  // namespace quorvane::render::dim
