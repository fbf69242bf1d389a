#include <algorithm>
#include <cmath>

#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/polyline.hpp"

namespace quorvane::geom {

namespace {

// Dispatches on the kind of piece.
template <typename OnLine, typename OnArc>
auto visit_piece(const Segment& s, OnLine on_line, OnArc on_arc) {
    if (const Line* l = s.as_line()) return on_line(*l);
    return on_arc(*s.as_arc());
}

}  // namespace

Vec2 Segment::start() const {
    return visit_piece(
        *this, [](const Line& l) { return l.a; },
        [](const ArcSeg& s) { return s.ccw ? s.arc.start_point() : s.arc.end_point(); });
}

Vec2 Segment::end() const {
    return visit_piece(
        *this, [](const Line& l) { return l.b; },
        [](const ArcSeg& s) { return s.ccw ? s.arc.end_point() : s.arc.start_point(); });
}

Vec2 Segment::at(double t) const {
    return visit_piece(
        *this, [t](const Line& l) { return l.a + (l.b - l.a) * t; },
        [t](const ArcSeg& s) {
            double sweep = s.arc.sweep();
            return s.arc.point_at(s.arc.start + (s.ccw ? t : 1.0 - t) * sweep);
        });
}

Vec2 Segment::tangent(double t) const {
    return visit_piece(
        *this, [](const Line& l) { return l.dir(); },
        [this, t](const ArcSeg& s) {
            Vec2 q = at(t) - s.arc.center;
            Vec2 d = q.perp().normalized();
            return s.ccw ? d : -d;
        });
}

void Segment::tessellate(double tolerance, std::vector<Vec2>& out) const {
    if (const Line* l = as_line()) {
        out.push_back(l->a);
        out.push_back(l->b);
        return;
    }
    const ArcSeg& s = *as_arc();
    auto first = static_cast<std::ptrdiff_t>(out.size());
    s.arc.tessellate(tolerance, out);
    if (!s.ccw && out.size() - static_cast<std::size_t>(first) > 1) std::reverse(out.begin() + first, out.end());
}

std::optional<ArcSeg> bulge_to_arc(Vec2 a, Vec2 b, double bulge) {
    if (!std::isfinite(bulge) || std::fabs(bulge) < BULGE_EPS) return std::nullopt;
    double chord = (a - b).len();
    if (!(chord > 1e-9)) return std::nullopt;
    double theta = 4.0 * std::atan(bulge);
    if (std::fabs(theta) <= 1e-9) return std::nullopt;

    double r = chord / (2.0 * std::fabs(std::sin(theta / 2.0)));
    Vec2 m = Vec2::mid(a, b);
    Vec2 n = ((b - a) / chord).perp();
    double h = std::fabs(std::cos(theta / 2.0)) * r;
    if (bulge < 0.0) h = -h;
    // Beyond a half turn the centre moves to the same side of the chord as the arc.
    Vec2 center = std::fabs(theta) < PI ? m + n * h : m - n * h;
    double alpha_a = norm_angle(std::atan2(a.y - center.y, a.x - center.x));
    double alpha_b = norm_angle(std::atan2(b.y - center.y, b.x - center.x));
    if (bulge > 0.0) return ArcSeg{Arc{center, std::fabs(r), alpha_a, alpha_b}, true};
    return ArcSeg{Arc{center, std::fabs(r), alpha_b, alpha_a}, false};
}

double shoelace(std::span<const Vec2> points) {
    std::size_t n = points.size();
    if (n < 3) return 0.0;
    Vec2 p0 = points[0];
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += (points[i] - p0).cross(points[(i + 1) % n] - p0);
    return 0.5 * sum;
}

}  // namespace quorvane::geom
