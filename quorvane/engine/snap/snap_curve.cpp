#include "quorvane/engine/snap/snap_curve.hpp"

#include <cmath>

namespace quorvane::engine::snap {

namespace {

std::vector<Vec2> line_foot(const SnapCurve::Line& l, Vec2 from) {
    const Vec2 ab = l.b - l.a;
    const Vec2 u = ab.normalized();
    if (u == Vec2{} || !finite(u)) return {};
    const double t = (from - l.a).dot(ab) / ab.dot(ab);
    return {l.a + ab * t};
}

}  // namespace

std::vector<Vec2> SnapCurve::perpendiculars(Vec2 from, Vec2 hint) const {
    if (const auto* line = std::get_if<Line>(&shape)) return line_foot(*line, from);
    const auto [c, r] = circle();
    const Vec2 d = from - c;
    if (d.len() <= 1e-9) {
        const Vec2 toward = hint - c;
        return {toward.len() <= 1e-9 ? c + Vec2{r, 0.0} : c + toward * (r / toward.len())};
    }
    const Vec2 u = d / d.len();
    std::vector<Vec2> out;
    for (const Vec2 p : {c + u * r, c - u * r}) {
        if (contains(p)) out.push_back(p);
    }
    return out;
}

geom::Circle SnapCurve::circle() const {
    if (const auto* arc = std::get_if<Arc>(&shape)) return {arc->center, std::abs(arc->radius)};
    if (const auto* round = std::get_if<Circle>(&shape)) return {round->center, std::abs(round->radius)};
    return {std::get<Line>(shape).a, 0.0};
}

bool SnapCurve::contains(Vec2 p) const {
    const auto* arc = std::get_if<Arc>(&shape);
    if (!arc || std::abs(arc->end - arc->start) < 1e-12) return true;
    const Vec2 d = p - arc->center;
    return on_arc(normalised(std::atan2(d.y, d.x)), normalised(arc->start), normalised(arc->end));
}

}  // namespace quorvane::engine::snap
