#include "quorvane/render/dim_measure.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/render/dim_math.hpp"

namespace quorvane::render::dim {

namespace {

using namespace math;

// A sweep too small to tell from none is a full turn.
double full_when_none(double sweep) { return sweep <= 1e-9 ? TAU : sweep; }

double linear_length(const doc::Dimension& d, Vec2 dir) {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || (dir.x == 0.0 && dir.y == 0.0)) dir = {1.0, 0.0};
    return std::abs(dot(xy(d.second_measured) - xy(d.first_measured), dir));
}

double arc_length(const doc::Dimension& d) {
    const Vec2 c = xy(d.third_measured);
    const Vec2 start = xy(d.first_measured) - c;
    const double sweep = full_when_none(normalised(angle_of(xy(d.second_measured) - c) - angle_of(start)));
    return length(start) * sweep;
}

double distance(const geom::Vec3& a, const geom::Vec3& b) { return length(xy(a) - xy(b)); }

}  // namespace

AngleLegs angle_legs(const doc::Dimension& d) {
    if (d.kind.kind() == doc::DimKind::Kind::Angular3P)
        return {xy(d.third_measured), xy(d.first_measured), xy(d.second_measured), xy(d.defpt)};
    const Vec2 p13 = xy(d.first_measured), p14 = xy(d.second_measured), p15 = xy(d.third_measured), p10 = xy(d.defpt);
    const Vec2 d1 = p14 - p13, d2 = p15 - p10;
    const double k = cross(d1, d2);
    Vec2 c = p14;
    if (std::abs(k) >= std::max(length(d1) * length(d2), 1e-300) * 1e-14) c = p13 + d1 * (cross(p10 - p13, d2) / k);
    return {c, p14, p15, xy(d.arc_point)};
}

AngleArc angle_arc(const AngleLegs& g) {
    const double a1 = angle_of(g.a - g.c), a2 = angle_of(g.b - g.c), al = angle_of(g.l - g.c);
    const double t = normalised(a2 - a1), u = normalised(al - a1);
    AngleArc arc;
    arc.from_first = u <= (t > 1e-9 ? t + 1e-12 : TAU + 1e-12) || TAU - u < 1e-12;
    arc.start = arc.from_first ? a1 : a2;
    arc.end = arc.from_first ? a2 : a1;
    arc.raw_sweep = normalised(arc.end - arc.start);
    arc.sweep = full_when_none(arc.raw_sweep);
    return arc;
}

double measured_value(const doc::Dimension& d) {
    using K = doc::DimKind::Kind;
    switch (d.kind.kind()) {
        case K::Linear: return linear_length(d, polar(d.kind.rotation()));
        case K::Aligned: return linear_length(d, unit(xy(d.second_measured) - xy(d.first_measured)));
        case K::Angular:
        case K::Angular3P: return angle_arc(angle_legs(d)).sweep;
        case K::ArcLength: return arc_length(d);
        case K::Radius: return distance(d.defpt, d.third_measured);
        case K::Diameter: return distance(d.defpt, d.third_measured);
        case K::Ordinate:
            return d.kind.x_type() ? std::abs(d.first_measured.x - d.defpt.x) : std::abs(d.first_measured.y - d.defpt.y);
    }
    return 0.0;
}

}  // namespace quorvane::render::dim
