// Angular dimensions (between two lines, or at a vertex through two points)
// and arc-length dimensions: the dimension arc on the side of its location,
// extension lines out to it, arrowheads along its tangents and the text just
// outside its middle.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/geom/curve.hpp"
#include "quorvane/render/dim_config.hpp"
#include "quorvane/render/dim_format.hpp"
#include "quorvane/render/dim_math.hpp"
#include "quorvane/render/dim_measure.hpp"
#include "quorvane/render/dim_text.hpp"

namespace quorvane::render::dim::variants {

namespace {

using namespace math;

// An extension line from a start point out to (and past) its end on the arc.
std::vector<Vec2> extension_to(const DimConfig& c, Vec2 p, Vec2 e) {
    const double len = length(e - p);
    if (len < 1e-12) return {};
    const Vec2 v = (e - p) / len;
    const double exo = c.style.ext_offset * c.scale, fxl = c.style.fixed_ext_length * c.scale;
    const bool fixed = c.style.fixed_ext && std::isfinite(fxl) && fxl >= 0.0 && fxl < len - exo;
    return {fixed ? e - v * fxl : p + v * exo, e + v * (c.style.ext_extend * c.scale)};
}

void arc_line(DimGeometry& g, Vec2 centre, double r, double start, double end) {
    std::vector<Vec2> pts;
    geom::Arc{centre, r, start, end}.tessellate(0.001 * r, pts);
    if (pts.size() >= 2) g.add_line(std::move(pts), LineRole::Dim);
}

// The angle of text that runs along the arc at the radial direction d.
double aligned_angle(Vec2 d) { return readable(angle_of(left(d))); }

// The extension line of one ray, from the ray's point or the arc, whichever is nearer the vertex.
std::vector<Vec2> ray_extension(const DimConfig& c, Vec2 centre, Vec2 on_ray, Vec2 end, double r) {
    const Vec2 u = unit(end - centre);
    const double from = std::isnan(r) ? length(on_ray - centre) : std::min(length(on_ray - centre), r);
    return extension_to(c, centre + u * from, end);
}

}  // namespace

void draw_angular(const DimConfig& c, DimGeometry& g, double& angle, Vec2& pos) {
    const doc::Dimension& d = *c.dimension;
    const doc::DimStyle& s = c.style;
    const AngleLegs legs = angle_legs(d);
    const Vec2 C = legs.c;
    const double r = std::max(length(legs.l - C), 1e-9);
    const AngleArc arc = angle_arc(legs);
    g.measurement = arc.sweep;
    const std::uint8_t bits = static_cast<std::uint8_t>((s.angular_zero_suppression & 3) << 2);
    const std::string value =
        units::format_angle_with_separator(s.angular_unit, s.angular_decimals, bits, s.decimal_separator, arc.sweep);
    g.contents = text::user_text(d, value);
    arc_line(g, C, r, arc.start, arc.end);

    const Vec2 es = C + polar(arc.start) * r, ee = C + polar(arc.end) * r;
    const Vec2 ts = unit(Vec2{std::sin(arc.start), -std::cos(arc.start)} * r);
    const Vec2 te = unit(Vec2{-std::sin(arc.end), std::cos(arc.end)} * r);
    const Vec2 e1 = arc.from_first ? es : ee, t1 = arc.from_first ? ts : te;
    const Vec2 e2 = arc.from_first ? ee : es, t2 = arc.from_first ? te : ts;
    if (!s.suppress_ext1) g.ext_n(ray_extension(c, C, legs.a, e1, r), false);
    if (!s.suppress_ext2) g.ext_n(ray_extension(c, C, legs.b, e2, r), true);
    c.end(g, c.arrow1, e1, t1);
    c.end(g, c.arrow2, e2, t2);

    const auto [w, h] = c.measure(g.contents);
    const double m = arc.start + (arc.raw_sweep > 1e-9 ? arc.raw_sweep / 2 : std::numbers::pi);
    const Vec2 M = C + polar(m) * r, dv = unit(M - C);
    angle = s.text_inside_horizontal ? 0.0 : aligned_angle(dv);
    const double ct = std::cos(angle), st = std::sin(angle);
    if (!d.user_text_pos)
        pos = M + dv * (c.gap + (w * std::abs(ct * dv.x + st * dv.y) + h * std::abs(ct * dv.y - st * dv.x)) / 2);
}

void draw_arc_length(const DimConfig& c, DimGeometry& g, double& angle, Vec2& pos) {
    const doc::Dimension& d = *c.dimension;
    const doc::DimStyle& s = c.style;
    const Vec2 C = xy(d.third_measured), P1 = xy(d.first_measured), P2 = xy(d.second_measured), L = xy(d.defpt);
    const double r_arc = length(C - P1), r = std::max(length(C - L), 1e-9);
    const double a1 = angle_of(P1 - C), a2 = angle_of(P2 - C);
    const double raw = normalised(a2 - a1), sweep = raw <= 1e-9 ? TAU : raw;
    g.measurement = r_arc * sweep;
    g.contents = text::linear_text(d, s, s.arc_symbol == 0 ? "\xE2\x8C\x92" : "", g.measurement);
    arc_line(g, C, r, a1, a2);
    const Vec2 E1 = C + polar(a1) * r, E2 = C + polar(a2) * r;
    g.ext_n(extension_to(c, P1, E1), false);
    g.ext_n(extension_to(c, P2, E2), true);
    c.end(g, c.arrow1, E1, unit(right(E1 - C)));
    c.end(g, c.arrow2, E2, unit(left(E2 - C)));

    const double m = a1 + (sweep > 1e-9 ? sweep / 2 : std::numbers::pi);
    const Vec2 M = C + polar(m) * r, dv = unit(M - C);
    angle = s.text_inside_horizontal ? 0.0 : aligned_angle(dv);
    if (!d.user_text_pos) pos = M + dv * (c.gap + c.text_height / 2);
    if (s.arc_symbol != 1) return;
    const auto [w, h] = c.measure(g.contents);
    const double sym = std::isfinite(d.text_rotation) && d.text_rotation != 0.0 ? d.text_rotation : angle;
    const Vec2 u = polar(sym), v = left(u);
    const double half = std::isnan(c.text_height) ? w / 2 : std::max(w / 2, c.text_height / 2);
    const Vec2 S = pos + v * ((c.gap + h) / 2);
    std::vector<Vec2> bow;
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 6.0 - 1.0;
        bow.push_back(S + u * (t * half) + v * (std::sqrt(std::max(1 - t * t, 0.0)) * c.text_height * 0.35));
    }
    g.text_mark(std::move(bow));
}

}  // namespace quorvane::render::dim::variants
