// Radius and diameter dimensions (with the text outside the circle on a
// leader, or inside on a broken line), jogged radius dimensions and
// ordinate dimensions.
#include <algorithm>
#include <cmath>

#include "quorvane/render/dim_config.hpp"
#include "quorvane/render/dim_math.hpp"
#include "quorvane/render/dim_text.hpp"

namespace quorvane::render::dim::variants {

namespace {

using namespace math;

constexpr double HALVE_FIRST = 8.988465674311579e307;

double degrees_to_radians(double deg) { return deg * std::numbers::pi / 180.0; }

// How far a leader reaches out past its arrowhead.
double leader_reach(const DimConfig& c) {
    return 3 * (std::isnan(c.tick_size) ? c.arrow_size : std::max(c.arrow_size, c.tick_size));
}

struct Radial {
    const DimConfig& c;
    DimGeometry& g;
    bool diameter;
    Vec2 C, u, A, S0;
    double R = 0.0, w = 0.0, h = 0.0;

    Vec2 text_dir(bool horizontal) const { return horizontal ? Vec2{u.x < 0.0 ? -1.0 : 1.0, 0.0} : u; }
    double text_angle(bool horizontal) const { return horizontal ? 0.0 : readable(angle_of(u)); }

    void inside(double& angle, Vec2 at, bool horizontal) {
        const double theta = text_angle(horizontal);
        const double e = w > 0.0 ? (h * std::abs(std::cos(theta) * u.y - std::sin(theta) * u.x) +
                                    w * std::abs(std::sin(theta) * u.y + std::cos(theta) * u.x)) / 2 + c.gap
                                  : 0.0;
        const double q = dot(at - S0, u);
        if (diameter) {
            if (q - e > 0.0) g.add_line({S0, S0 + u * (q - e)}, LineRole::Dim);
            c.end(g, c.arrow1, S0, u * -1.0);
        }
        if (q + e < length(A - S0)) g.add_line({S0 + u * std::max(q + e, 0.0), A}, LineRole::Dim);
        c.end(g, c.arrow2, A, u);
        angle = theta;
    }

    void centre_mark() {
        const double cen = c.style.center_mark;
        const double k = c.scale * std::abs(cen);
        const auto line = [&](Vec2 a, Vec2 b) { g.add_line({a, b}, LineRole::Ext); };
        line({C.x - k, C.y}, {C.x + k, C.y});
        line({C.x, C.y - k}, {C.x, C.y + k});
        if (!(cen < 0.0 && 2 * k < R)) return;
        line({C.x + 2 * k, C.y}, {C.x + R + k, C.y});
        line({C.x - 2 * k, C.y}, {C.x - R - k, C.y});
        line({C.x, C.y + 2 * k}, {C.x, C.y + R + k});
        line({C.x, C.y - 2 * k}, {C.x, C.y - R - k});
    }

    void outside(double& angle, Vec2& pos, Vec2 T, bool horizontal) {
        const doc::Dimension& d = *c.dimension;
        if (c.style.force_line_inside) {
            g.add_line({S0, A}, LineRole::Dim);
            if (diameter) c.end(g, c.arrow1, S0, u * -1.0);
        }
        const Vec2 td = text_dir(horizontal);
        const Vec2 leader_end = d.user_text_pos ? T - td * (c.gap + w / 2) : T;
        g.add_line({A, leader_end}, LineRole::Dim);
        c.end(g, c.arrow2, A, u);
        angle = text_angle(horizontal);
        if (!d.user_text_pos) pos = T + td * (c.gap + w / 2);
        const double cen = c.style.center_mark;
        if (!c.style.force_line_inside && cen != 0.0 && std::isfinite(cen) && length(T - C) >= R) centre_mark();
    }

    void draw(double& angle, Vec2& pos) {
        const doc::Dimension& d = *c.dimension;
        const Vec2 p10 = xy(d.defpt), p15 = xy(d.third_measured);
        if (diameter) {
            const bool huge = std::max({std::abs(p10.x), std::abs(p10.y), std::abs(p15.x), std::abs(p15.y)}) > HALVE_FIRST;
            C = huge ? p10 * 0.5 + p15 * 0.5 : (p10 + p15) * 0.5;
            R = length(p10 - p15) / 2;
        } else {
            C = p10;
            R = length(p10 - p15);
        }
        const double value = diameter ? 2 * R : R;
        g.measurement = value;
        g.contents = text::linear_text(d, c.style, diameter ? "%%c" : "R", value);
        std::tie(w, h) = c.measure(g.contents);
        u = unit(p15 - C);
        if ((u.x == 0.0 && u.y == 0.0) || !std::isfinite(u.x) || !std::isfinite(u.y)) u = {1.0, 0.0};
        A = C + u * R;
        S0 = diameter ? C - u * R : C;
        if (!d.user_text_pos) return outside(angle, pos, A + u * leader_reach(c), c.style.text_outside_horizontal);
        const Vec2 mid = xy(d.text_mid);
        if (length(mid - C) < R) return inside(angle, mid, c.style.text_inside_horizontal);
        outside(angle, pos, mid, c.style.text_outside_horizontal);
    }
};

}  // namespace

void draw_radius_or_diameter(const DimConfig& c, DimGeometry& g, double& angle, Vec2& pos) {
    Radial r{c, g, c.dimension->kind.kind() == doc::DimKind::Kind::Diameter, {}, {}, {}, {}};
    r.draw(angle, pos);
}

void draw_jogged_radius(const DimConfig& c, DimGeometry& g, double& angle, Vec2& pos) {
    const doc::Dimension& d = *c.dimension;
    const Vec2 C = xy(d.defpt), P = xy(d.third_measured);
    const double R = length(P - C);
    const Vec2 Jc = d.marks.jogged ? xy(d.marks.jogged->center) : Vec2{};
    const Vec2 J = d.marks.jogged ? xy(d.marks.jogged->jog) : Vec2{};
    g.contents = text::linear_text(d, c.style, "R", R);
    if (!std::isfinite(R)) {
        angle = 0.0;
        return;
    }
    g.measurement = R;
    const double w = c.measure(g.contents).first;
    Vec2 u = unit(P - C);
    if ((u.x == 0.0 && u.y == 0.0) || !std::isfinite(u.x) || !std::isfinite(u.y)) u = {1.0, 0.0};
    const double jog = std::isfinite(c.style.jog_angle) ? std::clamp(c.style.jog_angle, 5.0, 90.0) : 45.0;
    const double k = std::tan(degrees_to_radians(jog));
    const double M = cross(u, Jc - C);
    const double half = std::abs(M) / std::max(k, 1e-6) / 2;
    const double a = std::min(R, std::max(0.0, dot(J - C, u)));
    g.add_line({P, C + u * (a + half), C + u * (a - half) + left(u) * M, Jc}, LineRole::Dim);
    c.end(g, c.arrow2, P, u);
    const Vec2 reach = d.user_text_pos ? xy(d.text_mid) : P + u * leader_reach(c);
    if (length(reach - C) > R) g.add_line({P, reach}, LineRole::Dim);
    angle = c.style.text_outside_horizontal ? 0.0 : readable(angle_of(u));
    const Vec2 t = polar(angle);
    const double sigma = dot(u, t) >= 0.0 ? 1.0 : -1.0;
    if (!d.user_text_pos) pos = reach + t * ((c.gap + w / 2) * sigma);
}

void draw_ordinate(const DimConfig& c, DimGeometry& g, double& angle, Vec2& pos, bool x_type) {
    const doc::Dimension& d = *c.dimension;
    const Vec2 F = xy(d.first_measured), E = xy(d.second_measured), O = xy(d.defpt);
    g.measurement = x_type ? std::abs(F.x - O.x) : std::abs(F.y - O.y);
    g.contents = text::linear_text(d, c.style, "", g.measurement);
    const double w = c.measure(g.contents).first;
    g.add_line({F, E}, LineRole::Dim);
    Vec2 dv = unit(E - F);
    if (dv.x == 0.0 && dv.y == 0.0) dv = x_type ? Vec2{0.0, 1.0} : Vec2{1.0, 0.0};
    if (!d.user_text_pos) pos = E + dv * (c.gap + w / 2);
    angle = x_type ? std::numbers::pi / 2 : 0.0;
}

}  // namespace quorvane::render::dim::variants
