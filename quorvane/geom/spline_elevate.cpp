// Degree elevation: the spline is cut into Bezier pieces, each piece raised
// on its own, and the pieces put back together with full-multiplicity knots.

#include <algorithm>
#include <cmath>

#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {

namespace {

constexpr std::size_t MAX_ELEVATED_DEGREE = 25;
constexpr std::size_t MAX_BEZIER_POINTS = 10000;
constexpr std::size_t MAX_INSERTIONS_PER_BREAK = 26;
constexpr double KNOT_EPS = 1e-12;

std::size_t multiplicity(std::span<const double> knots, double u) {
    std::size_t m = 0;
    for (double k : knots)
        if (std::fabs(k - u) <= KNOT_EPS) ++m;
    return m;
}

}  // namespace

std::vector<double> Spline::bezier_pieces() const {
    const auto [lo, hi] = domain();
    std::vector<double> out;
    for (double k : knots) {
        if (!(k > lo + KNOT_EPS && k < hi - KNOT_EPS)) continue;
        if (!out.empty() && std::fabs(k - out.back()) <= KNOT_EPS) continue;
        out.push_back(k);
    }
    return out;
}

std::vector<HomPoint> nurbs::elevate_bezier(std::span<const HomPoint> piece) {
    const std::size_t k = piece.size();
    std::vector<HomPoint> out(k + 1);
    const double kd = static_cast<double>(k);
    for (std::size_t i = 0; i <= k; ++i) {
        const double a = static_cast<double>(i) / kd;
        const HomPoint prev = i > 0 ? piece[i - 1] : HomPoint{0.0, 0.0, 0.0};
        const HomPoint here = i < k ? piece[i] : HomPoint{0.0, 0.0, 0.0};
        out[i] = prev * a + here * (1.0 - a);
    }
    return out;
}

std::optional<Spline> Spline::elevated(std::size_t target) const {
    if (target > MAX_ELEVATED_DEGREE || target < degree) return std::nullopt;
    if (target == degree) return clamped();
    std::optional<Spline> c = clamped();
    if (!c) return std::nullopt;
    const std::size_t p = c->degree;
    const auto [lo, hi] = c->domain();
    const std::vector<double> breaks = c->bezier_pieces();
    const std::size_t m = breaks.size();
    if ((m + 1) * p >= MAX_BEZIER_POINTS) return std::nullopt;

    for (double b : breaks) {
        for (std::size_t i = 0; i < MAX_INSERTIONS_PER_BREAK && multiplicity(c->knots, b) < p; ++i) {
            c = c->insert_knot(b);
            if (!c) return std::nullopt;
        }
    }
    const std::vector<HomPoint> h = c->homogeneous();
    if (h.size() != p * (m + 1) + 1) return std::nullopt;

    std::vector<HomPoint> points;
    for (std::size_t i = 0; i <= m; ++i) {
        std::vector<HomPoint> piece(h.begin() + static_cast<std::ptrdiff_t>(i * p),
                                    h.begin() + static_cast<std::ptrdiff_t>(i * p + p + 1));
        while (piece.size() < target + 1) piece = nurbs::elevate_bezier(piece);
        // Consecutive pieces share their end point.
        points.insert(points.end(), piece.begin() + (i == 0 ? 0 : 1), piece.end());
    }
    std::vector<double> ends;
    ends.reserve(m + 2);
    ends.push_back(lo);
    ends.insert(ends.end(), breaks.begin(), breaks.end());
    ends.push_back(hi);

    Spline out = from_homogeneous(target, nurbs::bezier_knots(ends, target), points, !weights.empty());
    out.closed = closed;
    if (!out.is_valid()) return std::nullopt;
    return out;
}

}  // namespace quorvane::geom
