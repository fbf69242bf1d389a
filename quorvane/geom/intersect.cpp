#include "quorvane/geom/intersect.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::geom {

namespace {

// 1 + 1e-9 as the upper end of a segment's parameter range.
constexpr double T_LO = -1e-9;
constexpr double T_HI = 1.000000001;
// 2^-49: eight machine epsilons, the rounding left in a half chord of touching circles.
constexpr double TOUCH_EPS = 1.7763568394002505e-15;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool on_arc(const Arc& a, Vec2 p) {
    return angle_in_sweep(std::atan2(p.y - a.center.y, p.x - a.center.x), a.start, a.end);
}

Circle circle_of(const Arc& a) { return {a.center, std::fabs(a.radius)}; }

std::vector<Vec2> line_arc(const Line& l, const Arc& a, bool ext) {
    std::vector<Vec2> out;
    for (const LinePoint& lp : line_circle(l, circle_of(a)))
        if (ext || (lp.t >= T_LO && lp.t <= T_HI && on_arc(a, lp.p))) out.push_back(lp.p);
    return out;
}

std::vector<Vec2> arc_arc(const Arc& a1, const Arc& a2, bool ext) {
    std::vector<Vec2> out;
    for (Vec2 p : circle_circle(circle_of(a1), circle_of(a2)))
        if (ext || (on_arc(a1, p) && on_arc(a2, p))) out.push_back(p);
    return out;
}

}  // namespace

std::optional<LineHit> line_line_infinite(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
    Vec2 d1 = a2 - a1;
    Vec2 d2 = b2 - b1;
    double den = d1.cross(d2);
    if (std::fabs(den) < 1e-14 * std::max(d1.len() * d2.len(), 1e-300)) return std::nullopt;
    Vec2 qp = b1 - a1;
    double t = qp.cross(d2) / den;
    double u = qp.cross(d1) / den;
    return LineHit{a1 + d1 * t, t, u};
}

std::optional<Vec2> line_line(const Line& l1, const Line& l2) {
    auto hit = line_line_infinite(l1.a, l1.b, l2.a, l2.b);
    if (!hit) return std::nullopt;
    if (!(hit->t >= T_LO && hit->t <= T_HI)) return std::nullopt;
    if (!(hit->u >= T_LO && hit->u <= T_HI)) return std::nullopt;
    return hit->p;
}

std::vector<LinePoint> line_circle(const Line& l, const Circle& c) {
    Vec2 d = l.b - l.a;
    double dd = d.dot(d);
    Vec2 rel = l.a - c.center;
    if (!std::isfinite(dd) || dd < 1e-18 || !std::isfinite(c.radius) || !finite(rel)) return {};
    double t0 = -d.dot(rel) / dd;
    Vec2 f = rel + d * t0;
    double r2 = c.radius * c.radius;
    double disc = r2 - f.dot(f);
    if (!std::isfinite(disc)) return {};
    double tol = 1e-12 * r2;
    if (disc < -tol) return {};
    if (disc <= tol) return {{c.center + f, t0}};
    double s = std::sqrt(disc / dd);
    return {{c.center + f - d * s, t0 - s}, {c.center + f + d * s, t0 + s}};
}

std::vector<Vec2> circle_circle(const Circle& c1, const Circle& c2) {
    double r1 = c1.radius;
    double r2 = c2.radius;
    Vec2 c12 = c2.center - c1.center;
    double d = c12.len();
    if (r1 < 0.0 || r2 < 0.0 || d == 0.0 || !std::isfinite(d) || !std::isfinite(r1) || !std::isfinite(r2))
        return {};
    // Work from the smaller circle, in units of the largest measure, so that the
    // touching tolerance means the same at every drawing scale.
    bool base_is_c2 = r1 > r2;
    Vec2 b = base_is_c2 ? c2.center : c1.center;
    double rs = base_is_c2 ? r2 : r1;
    double rb = base_is_c2 ? r1 : r2;
    Vec2 w = (base_is_c2 ? -c12 : c12) / d;
    double scale = std::max({d, r1, r2});
    double m = d / scale;
    double ps = rs / scale;
    double pb = rb / scale;
    if (m > ps + pb || m < std::fabs(ps - pb)) return {};

    double x = (m * m + ps * ps - pb * pb) / (2.0 * m);
    double h2 = (ps + x) * (ps - x);
    double tol = nan_max(1e-12 * ps * ps, TOUCH_EPS * ps / m);
    if (h2 < -tol) return {};
    Vec2 foot = b + w * (x * scale);
    if (!finite(foot)) return {};
    if (h2 <= tol) return {foot};

    Vec2 n = w.perp();
    double hh = scale * std::sqrt(h2);
    Vec2 p1 = foot + n * hh;
    Vec2 p2 = foot - n * hh;
    if (!finite(p1) || !finite(p2)) return {};
    // n points left of c1 -> c2 when c1 is the base, right of it otherwise.
    if (base_is_c2) return {p2, p1};
    return {p1, p2};
}

std::vector<Vec2> intersect_segments_ext(const Segment& s1, const Segment& s2, bool ext) {
    const Line* l1 = s1.as_line();
    const Line* l2 = s2.as_line();
    if (l1 && l2) {
        if (ext) {
            auto hit = line_line_infinite(l1->a, l1->b, l2->a, l2->b);
            if (hit) return {hit->p};
            return {};
        }
        if (auto p = line_line(*l1, *l2)) return {*p};
        return {};
    }
    if (l1) return line_arc(*l1, s2.as_arc()->arc, ext);
    if (l2) return line_arc(*l2, s1.as_arc()->arc, ext);
    return arc_arc(s1.as_arc()->arc, s2.as_arc()->arc, ext);
}

}  // namespace quorvane::geom
