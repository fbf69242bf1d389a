#include "quorvane/render/dim_measure.hpp"

#include <cmath>
#include <numbers>

namespace quorvane::render::dim {

namespace {

using geom::Vec2;

constexpr double TAU = 2.0 * std::numbers::pi;

Vec2 xy(const geom::Vec3& p) { return {p.x, p.y}; }

double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Into [0, 2π); 0 for what is not finite.
double normalised(double a) {
    if (!std::isfinite(a)) return 0.0;
    double r = std::fmod(a, TAU);
    if (r < 0.0) r += TAU;
    return r >= TAU ? 0.0 : r;
}

double direction(Vec2 v) { return normalised(std::atan2(v.y, v.x)); }

// A sweep too small to tell from none is a full turn.
double full_when_none(double sweep) { return sweep <= 1e-9 ? TAU : sweep; }

// The angle at C from ray A to ray B, on the side of the arc through L.
double angle_at(Vec2 c, Vec2 a, Vec2 b, Vec2 l) {
    const double a1 = direction(a - c), a2 = direction(b - c), al = direction(l - c);
    const double t = normalised(a2 - a1), u = normalised(al - a1);
    const bool from_first = u <= (t > 1e-9 ? t + 1e-12 : TAU + 1e-12) || TAU - u < 1e-12;
    return full_when_none(from_first ? normalised(a2 - a1) : normalised(a1 - a2));
}

double two_line_angle(const doc::Dimension& d) {
    const Vec2 d1 = xy(d.second_measured) - xy(d.first_measured), d2 = xy(d.third_measured) - xy(d.defpt);
    const double k = cross(d1, d2);
    const double len = std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y);
    // Parallel lines meet nowhere; the rays then start at the first line's end.
    Vec2 c = xy(d.second_measured);
    if (std::abs(k) >= std::max(len, 1e-300) * 1e-14) c = xy(d.first_measured) + d1 * (cross(xy(d.defpt) - xy(d.first_measured), d2) / k);
    return angle_at(c, xy(d.second_measured), xy(d.third_measured), xy(d.arc_point));
}

double linear_length(const doc::Dimension& d, Vec2 dir) {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || (dir.x == 0.0 && dir.y == 0.0)) dir = {1.0, 0.0};
    const Vec2 span = xy(d.second_measured) - xy(d.first_measured);
    return std::abs(span.x * dir.x + span.y * dir.y);
}

double aligned_length(const doc::Dimension& d) {
    const Vec2 span = xy(d.second_measured) - xy(d.first_measured);
    const double len = std::hypot(span.x, span.y);
    return linear_length(d, len < 1e-9 ? Vec2{} : span / len);
}

double arc_length(const doc::Dimension& d) {
    const Vec2 c = xy(d.third_measured);
    const Vec2 start = xy(d.first_measured) - c;
    const double sweep = full_when_none(normalised(direction(xy(d.second_measured) - c) - direction(start)));
    return std::hypot(start.x, start.y) * sweep;
}

double distance(const geom::Vec3& a, const geom::Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

double measured_value(const doc::Dimension& d) {
    using K = doc::DimKind::Kind;
    switch (d.kind.kind()) {
        case K::Linear: {
            const double r = d.kind.rotation();
            return linear_length(d, Vec2{std::cos(r), std::sin(r)});
        }
        case K::Aligned: return aligned_length(d);
        case K::Angular: return two_line_angle(d);
        case K::Angular3P: return angle_at(xy(d.third_measured), xy(d.first_measured), xy(d.second_measured), xy(d.defpt));
        case K::ArcLength: return arc_length(d);
        case K::Radius:
        case K::Diameter: return distance(d.defpt, d.third_measured);
        case K::Ordinate: return d.kind.x_type() ? std::abs(d.first_measured.x - d.defpt.x) : std::abs(d.first_measured.y - d.defpt.y);
    }
    return 0.0;
}

}  // namespace quorvane::render::dim
