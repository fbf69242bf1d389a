#include <cmath>

#include "quorvane/engine/snap/tracking.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::snap::tracking {

namespace {

constexpr double TWO_PI = 2 * geom::PI;

Vec2 ellipse_at(const PathShape::Ellipse& e, double t) {
    return e.center + e.major * std::cos(t) + e.major.perp() * (e.ratio * std::sin(t));
}

Vec2 ellipse_d(const PathShape::Ellipse& e, double t) {
    return e.major * -std::sin(t) + e.major.perp() * (e.ratio * std::cos(t));
}

// The angle of p in the frame where the ellipse is the unit circle.
double frame_angle(const PathShape::Ellipse& e, Vec2 p) {
    const double m = e.major.len();
    if (m < 1e-9) return 0.0;
    const Vec2 u = e.major / m;
    const Vec2 d = p - e.center;
    return std::atan2(d.dot(u.perp()) / std::max(e.ratio * m, 1e-9), d.dot(u) / m);
}

// Whether an angle lies outside the span (the span itself is the acquired arc).
bool outside_span(const std::optional<Span>& span, double theta) {
    if (!span) return true;
    const double s = normalised(span->second - span->first);
    const double rel = normalised(theta - span->first);
    const double limit = s <= 1e-9 ? TWO_PI : s;
    return rel > limit + 1e-12 && TWO_PI - rel >= 1e-12;
}

std::optional<Vec2> ellipse_foot(const PathShape::Ellipse& e, Vec2 q) {
    const geom::Ellipse full{e.center, e.major, e.ratio, 0, TWO_PI};
    double t = frame_angle(e, full.closest(q));
    for (int i = 0; i < 8; ++i) {
        const Vec2 p = ellipse_at(e, t);
        const Vec2 d = ellipse_d(e, t);
        const double f = d.dot(p - q);
        const double fp = d.dot(d) + (e.center - p).dot(p - q);
        if (std::abs(fp) < 1e-300) break;
        const double next = t - f / fp;
        if (!std::isfinite(next)) break;
        t = next;
    }
    return ellipse_at(e, t);
}

}  // namespace

std::optional<std::pair<Vec2, Vec2>> PathShape::straight() const {
    if (const auto* r = std::get_if<Ray>(&shape)) return std::pair{r->origin, r->dir};
    if (const auto* l = std::get_if<Line>(&shape)) return std::pair{l->origin, l->dir};
    return std::nullopt;
}

bool PathShape::contains(Vec2 p) const {
    if (const auto* r = std::get_if<Ray>(&shape)) return (p - r->origin).dot(r->dir) >= -1e-9;
    if (std::holds_alternative<Line>(shape)) return true;
    if (const auto* c = std::get_if<Circle>(&shape)) {
        return outside_span(c->span, std::atan2(p.y - c->center.y, p.x - c->center.x));
    }
    const auto& e = std::get<Ellipse>(shape);
    return outside_span(e.span, frame_angle(e, p));
}

std::optional<Vec2> PathShape::foot(Vec2 q) const {
    std::optional<Vec2> f;
    if (const auto* r = std::get_if<Ray>(&shape)) {
        const double t = (q - r->origin).dot(r->dir);
        if (t > 0) f = r->origin + r->dir * t;
    } else if (const auto* l = std::get_if<Line>(&shape)) {
        f = l->origin + l->dir * (q - l->origin).dot(l->dir);
    } else if (const auto* c = std::get_if<Circle>(&shape)) {
        const Vec2 d = q - c->center;
        if (d.len() > 1e-9) f = c->center + d * (c->radius / d.len());
    } else {
        f = ellipse_foot(std::get<Ellipse>(shape), q);
    }
    if (!f || !finite(*f) || !contains(*f)) return std::nullopt;
    return f;
}

std::vector<geom::Segment> PathShape::segments() const {
    if (const auto s = straight()) return {geom::Segment::line(s->first, s->first + s->second)};
    if (const auto* c = std::get_if<Circle>(&shape)) {
        return {geom::Segment::arc(geom::Arc{c->center, std::abs(c->radius), 0, geom::PI}, true)};
    }
    const auto& e = std::get<Ellipse>(shape);
    const double t0 = e.span ? e.span->second : 0.0;
    double t1 = e.span ? e.span->first : TWO_PI;
    if (t1 <= t0) t1 += TWO_PI;
    std::vector<Vec2> pts;
    geom::Ellipse{e.center, e.major, e.ratio, t0, t1}.tessellate(0.001 * e.major.len(), pts);
    std::vector<geom::Segment> out;
    for (std::size_t i = 1; i < pts.size(); ++i) out.push_back(geom::Segment::line(pts[i - 1], pts[i]));
    return out;
}

bool PathShape::is_finite() const {
    if (const auto s = straight()) return finite(s->first) && finite(s->second) && s->second.len() > 0;
    if (const auto* c = std::get_if<Circle>(&shape)) return finite(c->center) && c->radius > 0 && std::isfinite(c->radius);
    const auto& e = std::get<Ellipse>(shape);
    return finite(e.center) && finite(e.major) && e.major.len() > 1e-9 && std::isfinite(e.ratio) && e.ratio > 1e-9 &&
           e.ratio <= 1e9;
}

}  // namespace quorvane::engine::snap::tracking
