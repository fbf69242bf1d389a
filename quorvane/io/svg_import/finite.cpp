#include "quorvane/io/svg_import/finite.hpp"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace quorvane::io::svg_read {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2.0 * PI;

bool all_finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

double wrap(double a) {
    double r = std::fmod(a, TWO_PI);
    if (r < 0.0) r += TWO_PI;
    return r;
}

bool within_sweep(double angle, double start, double sweep) {
    const double s = wrap(sweep);
    const double limit = s <= 1e-9 ? TWO_PI + 1e-12 : s + 1e-12;
    const double dist = wrap(angle - start);
    return dist <= limit || TWO_PI - dist < 1e-12;
}

bool arc_finite(geom::Vec2 a, geom::Vec2 b, double bulge) {
    const std::optional<geom::ArcSeg> seg = geom::bulge_to_arc(a, b, bulge);
    if (!seg) return true;
    const geom::Arc& arc = seg->arc;
    if (!all_finite({arc.center.x, arc.center.y, arc.radius})) return false;
    for (double q : {0.0, PI / 2.0, PI, 3.0 * PI / 2.0}) {
        if (!within_sweep(q, arc.start, arc.sweep())) continue;
        const geom::Vec2 p = arc.point_at(q);
        if (!all_finite({p.x, p.y})) return false;
    }
    return true;
}

bool vec3_finite(const geom::Vec3& v) { return all_finite({v.x, v.y, v.z}); }

}  // namespace

bool bulges_finite(const std::vector<geom::PolyVertex>& vertices, bool closed) {
    const std::size_t n = vertices.size();
    const std::size_t pieces = closed ? n : (n == 0 ? 0 : n - 1);
    for (std::size_t i = 0; i < pieces; ++i) {
        const geom::PolyVertex& v = vertices[i];
        if (v.bulge == 0.0) continue;
        if (!arc_finite(v.p, vertices[(i + 1) % n].p, v.bulge)) return false;
    }
    return true;
}

bool geometry_finite(const doc::EntityKind& kind) {
    if (const auto* l = std::get_if<doc::Line>(&kind)) return vec3_finite(l->a) && vec3_finite(l->b);
    if (const auto* c = std::get_if<doc::Circle>(&kind)) {
        const double r = std::fabs(c->radius);
        return vec3_finite(c->center) && all_finite({c->radius, c->center.x + r, c->center.x - r,
                                                     c->center.y + r, c->center.y - r});
    }
    if (const auto* e = doc::kind_if<doc::Ellipse>(kind)) {
        const double hx = std::hypot(e->major.x, e->ratio * e->major.y);
        const double hy = std::hypot(e->major.y, e->ratio * e->major.x);
        return vec3_finite(e->center) && vec3_finite(e->major) &&
               all_finite({e->ratio, e->center.x + hx, e->center.x - hx, e->center.y + hy, e->center.y - hy});
    }
    if (const auto* p = std::get_if<doc::LwPolyline>(&kind)) {
        for (const geom::PolyVertex& v : p->vertices)
            if (!all_finite({v.p.x, v.p.y, v.bulge})) return false;
        return bulges_finite(p->vertices, p->closed);
    }
    if (const auto* s = doc::kind_if<geom::Spline>(kind)) {
        for (const geom::Vec2& c : s->control)
            if (!all_finite({c.x, c.y})) return false;
    }
    return true;
}

}  // namespace quorvane::io::svg_read
