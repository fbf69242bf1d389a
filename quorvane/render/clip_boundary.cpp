// Boundary polygons of the entities that can bound a clip region, and the
// cleaning every boundary passes. Each size that comes from the drawing is
// bounded before any work: at most 4096 boundary points after decimation,
// 1,000,000 polyline vertices, 4,000,000 flattened points, 100,000 spline
// control points or knots.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/render/clip.hpp"

namespace quorvane::render::clip {

namespace {

using geom::Vec2;

constexpr std::size_t MAX_POLYLINE_VERTICES = 1'000'000;
constexpr std::size_t MAX_SPLINE_ITEMS = 100'000;
constexpr std::size_t MAX_SPLINE_DEGREE = 64;
constexpr std::size_t FLATTEN_BUDGET = 4'000'000;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool near(Vec2 a, Vec2 b, double tol) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; }

double shoelace_area(const std::vector<Vec2>& p) {
    double sum = 0.0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const Vec2 a = p[i] - p[0], b = p[i + 1] - p[0];
        sum += a.x * b.y - a.y * b.x;
    }
    return std::abs(sum) / 2.0;
}

std::optional<std::vector<Vec2>> circle(Vec2 c, double r) {
    if (!std::isfinite(r) || r <= 1e-9) return std::nullopt;
    const double step = 2.0 * std::acos(1.0 - 0.002);
    std::size_t n = step <= 1e-6 ? 4096 : static_cast<std::size_t>(std::ceil(2.0 * std::numbers::pi / step));
    n = std::clamp<std::size_t>(n, 1, 4096);
    std::vector<Vec2> pts;
    for (std::size_t i = 0; i <= n; ++i) {
        const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(n);
        pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return clean_polygon(pts);
}

std::optional<std::vector<Vec2>> ellipse(const geom::Ellipse& e) {
    double sweep = std::fmod(e.end - e.start, 2.0 * std::numbers::pi);
    if (!std::isfinite(sweep)) sweep = 0.0;
    if (sweep < 0.0) sweep += 2.0 * std::numbers::pi;
    if (sweep >= 2.0 * std::numbers::pi) sweep = 0.0;
    const double major = std::hypot(e.major.x, e.major.y);
    const bool full = sweep <= 1e-9 || std::abs(sweep - 2.0 * std::numbers::pi) <= 1e-9;
    if (!std::isfinite(major) || major <= 0.0 || !full || !std::isfinite(e.ratio) || e.ratio <= 0.0) return std::nullopt;
    std::vector<Vec2> pts;
    e.tessellate(std::min(e.ratio, 1.0) * major * 0.002, pts);
    return clean_polygon(pts);
}

double tolerance_of(const geom::Bounds2& box) {
    if (box.is_empty()) return 1e-9;
    return std::max(0.001 * std::max(box.width(), box.height()), 1e-9);
}

std::optional<std::vector<Vec2>> lwpolyline(const doc::LwPolyline& lw) {
    if (lw.vertices.size() > MAX_POLYLINE_VERTICES) return std::nullopt;
    const bool closed =
        lw.closed || (!lw.vertices.empty() && near(lw.vertices.front().p, lw.vertices.back().p, 1e-9));
    if (!closed) return std::nullopt;
    const geom::Polyline poly{lw.vertices, true};
    std::size_t budget = FLATTEN_BUDGET;
    return clean_polygon(poly.tessellate_within(budget, tolerance_of(poly.bounds())));
}

std::optional<std::vector<Vec2>> polyline3d(const doc::Polyline3d& p) {
    const bool closed = p.closed || (!p.points.empty() && near(p.points.front().xy(), p.points.back().xy(), 1e-9));
    if (!closed) return std::nullopt;
    std::vector<Vec2> pts;
    const std::size_t n = std::min(p.points.size(), MAX_POLYLINE_VERTICES);
    for (std::size_t i = 0; i < n; ++i) pts.push_back(p.points[i].xy());
    return clean_polygon(pts);
}

std::optional<std::vector<Vec2>> spline(const geom::Spline& s) {
    if (s.control.size() > MAX_SPLINE_ITEMS || s.knots.size() > MAX_SPLINE_ITEMS || s.degree > MAX_SPLINE_DEGREE)
        return std::nullopt;
    const std::vector<Vec2> pts = s.tessellate(tolerance_of(geom::Bounds2::from_points(s.control)));
    if (pts.empty() || !(s.closed || near(pts.front(), pts.back(), 1e-9))) return std::nullopt;
    return clean_polygon(pts);
}

}  // namespace

std::optional<std::vector<Vec2>> clean_polygon(std::span<const Vec2> points) {
    const std::size_t k = points.size() > MAX_BOUNDARY_POINTS
                              ? (points.size() + MAX_BOUNDARY_POINTS - 1) / MAX_BOUNDARY_POINTS
                              : 1;
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < points.size(); i += k) {
        const Vec2 p = points[i];
        if (!finite(p) || (!out.empty() && near(out.back(), p, 1e-12))) continue;
        out.push_back(p);
    }
    while (out.size() >= 2 && near(out.back(), out.front(), 1e-12)) out.pop_back();
    if (out.size() < 3) return std::nullopt;
    const geom::Bounds2 box = geom::Bounds2::from_points(out);
    if (!(box.width() > 1e-12) || !(box.height() > 1e-12) || !(shoelace_area(out) > 1e-18)) return std::nullopt;
    return out;
}

std::optional<std::vector<Vec2>> boundary_polygon(const doc::EntityKind& kind) {
    if (const auto* c = doc::kind_if<doc::Circle>(kind)) return circle(c->center.xy(), c->radius);
    if (const auto* e = doc::kind_if<doc::Ellipse>(kind)) return ellipse(e->curve());
    if (const auto* lw = doc::kind_if<doc::LwPolyline>(kind)) return lwpolyline(*lw);
    if (const auto* p = doc::kind_if<doc::Polyline3d>(kind)) return polyline3d(*p);
    if (const auto* s = doc::kind_if<geom::Spline>(kind)) return spline(*s);
    return std::nullopt;
}

}  // namespace quorvane::render::clip
