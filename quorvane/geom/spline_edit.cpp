// Knot insertion, splitting, cutting out a piece and clamping.
//
// All of these work by Boehm knot insertion on homogeneous points, which leaves
// the curve itself unchanged; a split is a knot raised to full multiplicity.

#include <algorithm>
#include <cmath>

#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/spline_knots.hpp"

namespace quorvane::geom {

using spline::detail::knot_or;

namespace {

constexpr std::size_t MAX_INSERT_CONTROL = 50000;
constexpr std::size_t MAX_SPLIT_INSERTIONS = 64;
constexpr double KNOT_EPS = 1e-12;
constexpr double DIV_EPS = 1e-300;

std::size_t multiplicity(std::span<const double> knots, double u) {
    return static_cast<std::size_t>(
        std::count_if(knots.begin(), knots.end(), [u](double k) { return std::fabs(k - u) <= KNOT_EPS; }));
}

}  // namespace

std::optional<Spline> Spline::insert_knot(double u) const {
    const std::size_t n = control.size();
    const std::size_t p = degree;
    if (!is_valid() || n >= MAX_INSERT_CONTROL || !std::isfinite(u)) return std::nullopt;
    u = std::clamp(u, knots[p], knots[n]);

    std::size_t k = p;
    for (std::size_t i = p; i < n; ++i)
        if (knots[i] <= u) k = i;

    const std::vector<HomPoint> h = homogeneous();
    std::vector<HomPoint> q(n + 1);
    q[0] = h[0];
    for (std::size_t l = 1; l <= n; ++l) {
        if (l + p <= k) {
            q[l] = h[l];
        } else if (l > k) {
            q[l] = h[l - 1];
        } else {
            const double d = knots[l + p] - knots[l];
            const double alpha = std::fabs(d) < DIV_EPS ? 0.0 : (u - knots[l]) / d;
            q[l] = h[l] * alpha + h[l - 1] * (1.0 - alpha);
        }
    }
    std::vector<double> new_knots = knots;
    new_knots.insert(new_knots.begin() + static_cast<std::ptrdiff_t>(k + 1), u);
    return from_homogeneous(p, std::move(new_knots), q, !weights.empty());
}

std::optional<std::pair<Spline, Spline>> Spline::split_raw(double u) const {
    const std::size_t p = degree;
    Spline cur = *this;
    std::size_t mult = multiplicity(cur.knots, u);
    for (std::size_t i = 0; i < MAX_SPLIT_INSERTIONS && mult < p; ++i) {
        std::optional<Spline> next = cur.insert_knot(u);
        if (!next) return std::nullopt;
        cur = std::move(*next);
        mult = multiplicity(cur.knots, u);
    }
    if (mult != p) return std::nullopt;

    const auto& kn = cur.knots;
    const auto first = std::find_if(kn.begin(), kn.end(), [u](double k) { return std::fabs(k - u) <= KNOT_EPS; });
    if (first == kn.end() || first == kn.begin()) return std::nullopt;
    const auto l = static_cast<std::size_t>(first - kn.begin());
    // An invalid input can reach here without insertions; keep every slice in range.
    if (l > cur.control.size() || l + p > kn.size()) return std::nullopt;
    const bool rational = !cur.weights.empty();
    if (rational && cur.weights.size() < l) return std::nullopt;

    Spline before;
    before.degree = p;
    before.knots.assign(kn.begin(), kn.begin() + static_cast<std::ptrdiff_t>(l));
    before.knots.insert(before.knots.end(), p + 1, u);
    before.control.assign(cur.control.begin(), cur.control.begin() + static_cast<std::ptrdiff_t>(l));

    Spline after;
    after.degree = p;
    after.knots.assign(p + 1, u);
    after.knots.insert(after.knots.end(), kn.begin() + static_cast<std::ptrdiff_t>(l + p), kn.end());
    after.control.assign(cur.control.begin() + static_cast<std::ptrdiff_t>(l - 1), cur.control.end());

    if (rational) {
        before.weights.assign(cur.weights.begin(), cur.weights.begin() + static_cast<std::ptrdiff_t>(l));
        after.weights.assign(cur.weights.begin() + static_cast<std::ptrdiff_t>(l - 1), cur.weights.end());
    }
    return std::pair{std::move(before), std::move(after)};
}

std::optional<std::pair<Spline, Spline>> Spline::split_at(double u) const {
    const double lo = knot_or(knots, degree, 0.0) + KNOT_EPS;
    const double hi = knot_or(knots, control.size(), 1.0) - KNOT_EPS;
    if (!(lo < u && u < hi)) return std::nullopt;
    auto pieces = split_raw(u);
    if (!pieces || !pieces->first.is_valid() || !pieces->second.is_valid()) return std::nullopt;
    return pieces;
}

std::optional<Spline> Spline::sub_between(double a, double b) const {
    const double lo = knot_or(knots, degree, 0.0) + KNOT_EPS;
    const double hi = knot_or(knots, control.size(), 1.0) - KNOT_EPS;
    Spline kept = *this;
    if (b < hi) {
        auto pieces = kept.split_at(b);
        if (!pieces) return std::nullopt;
        kept = std::move(pieces->first);
    }
    if (a > lo) {
        auto pieces = kept.split_at(a);
        if (!pieces) return std::nullopt;
        kept = std::move(pieces->second);
    }
    return kept;
}

std::optional<Spline> Spline::clamped() const {
    if (!is_valid()) return std::nullopt;
    const std::size_t p = degree;
    const double lo = knots[p];
    const double hi = knots[control.size()];
    auto off = [](double k, double target) { return !(std::fabs(k - target) < KNOT_EPS); };

    Spline cur = *this;
    if (std::any_of(cur.knots.begin(), cur.knots.begin() + static_cast<std::ptrdiff_t>(p + 1),
                    [&](double k) { return off(k, lo); })) {
        auto pieces = cur.split_raw(lo);
        if (!pieces) return std::nullopt;
        cur = std::move(pieces->second);
    }
    const std::size_t n = cur.control.size();
    if (n <= cur.knots.size() &&
        std::any_of(cur.knots.begin() + static_cast<std::ptrdiff_t>(n), cur.knots.end(),
                    [&](double k) { return off(k, hi); })) {
        auto pieces = cur.split_raw(hi);
        if (!pieces) return std::nullopt;
        cur = std::move(pieces->first);
    }
    cur.closed = closed;
    if (!cur.is_valid()) return std::nullopt;
    return cur;
}

}  // namespace quorvane::geom
