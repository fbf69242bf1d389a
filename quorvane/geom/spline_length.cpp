// Arc length of splines and its inverse.
//
// The speed of a spline is smooth only between knots, so integration runs over
// panels cut at every knot; each panel gets its own adaptive Gauss rule.

#include <algorithm>
#include <cmath>

#include "quorvane/geom/gauss.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/spline_knots.hpp"

namespace quorvane::geom {

using spline::detail::knot_or;

namespace {

constexpr int DEPTH = 10;
constexpr int BISECTIONS = 60;
constexpr double BREAK_EPS = 1e-15;

template <typename F>
double integrate(F&& speed, double a, double b) {
    return nurbs::adaptive_gauss(speed, DEPTH, a, b, nurbs::gauss(speed, a, b));
}

}  // namespace

std::vector<std::pair<double, double>> Spline::length_intervals(std::span<const double> knots,
                                                                double a, double b) {
    std::vector<double> breaks{a};
    auto keep = [&](double x) {
        if (!(std::fabs(x - breaks.back()) <= BREAK_EPS)) breaks.push_back(x);
    };
    for (double k : knots)
        if (a < k && k < b) keep(k);
    keep(b);

    std::vector<std::pair<double, double>> panels;
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        const double e = breaks[i - 1], f = breaks[i];
        for (int j = 0; j < 4; ++j)
            panels.emplace_back(e + (f - e) * j / 4.0, e + (f - e) * (j + 1) / 4.0);
    }
    return panels;
}

double Spline::panel_length(double u) const { return velocity(u).len(); }

double Spline::integrated_length(double a, double b) const {
    if (!is_valid() || !std::isfinite(a) || !std::isfinite(b)) return 0.0;
    const auto [lo, hi] = domain();
    const double t0 = std::clamp(std::min(a, b), lo, hi);
    const double t1 = std::clamp(std::max(a, b), lo, hi);
    auto speed = [this](double u) { return panel_length(u); };
    double sum = 0.0;
    for (const auto& [p0, p1] : length_intervals(knots, t0, t1)) sum += integrate(speed, p0, p1);
    return sum;
}

std::optional<double> Spline::checked_length() const {
    const auto [lo, hi] = domain();
    const double len = integrated_length(lo, hi);
    if (!std::isfinite(len)) return std::nullopt;
    return len;
}

double Spline::param_at_length(double start, double length) const {
    const auto [lo, hi] = domain();
    if (!is_valid()) return std::isfinite(start) ? start : lo;
    const double t0 = std::isfinite(start) ? std::clamp(start, lo, hi) : lo;
    if (length == 0.0 || !std::isfinite(length)) return t0;

    // A non-finite derivative counts as standing still, so one bad sample
    // cannot poison the whole search.
    auto speed = [this](double u) { return derivative_unchecked(u).len(); };
    const bool forwards = length > 0.0;
    std::vector<std::pair<double, double>> panels =
        forwards ? length_intervals(knots, t0, hi) : length_intervals(knots, lo, t0);
    if (!forwards) std::reverse(panels.begin(), panels.end());

    const double target = std::fabs(length);
    double acc = 0.0;
    for (const auto& [p0, p1] : panels) {
        const double seg = integrate(speed, p0, p1);
        if (seg > 0.0 && acc + seg >= target) {
            const double rem = target - acc;
            const double anchor = forwards ? p0 : p1;
            double near = anchor, far = forwards ? p1 : p0;
            for (int i = 0; i < BISECTIONS; ++i) {
                const double c = mid_of(near, far);
                const double len = integrate(speed, std::min(anchor, c), std::max(anchor, c));
                (len < rem ? near : far) = c;
            }
            return mid_of(near, far);
        }
        acc += seg;
    }
    return forwards ? hi : lo;
}

}  // namespace quorvane::geom
