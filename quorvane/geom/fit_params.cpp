#include "quorvane/geom/fit_params.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"

namespace quorvane::geom::spline_fit {
namespace {

// Smallest step between two parameters, so that repeated points keep a strict order.
constexpr double MIN_STEP = 1e-12;

double step(KnotParam kind, double d) {
    switch (kind) {
        case KnotParam::Chord:
            return std::isnan(d) ? MIN_STEP : std::max(d, MIN_STEP);
        case KnotParam::SqrtChord: {
            const double r = std::sqrt(d);
            return std::isnan(r) ? MIN_STEP : std::max(r, MIN_STEP);
        }
        case KnotParam::Uniform:
            return 1.0;
    }
    return 1.0;
}

}  // namespace

std::vector<double> params(std::span<const Vec2> points, KnotParam kind, bool closed) {
    const std::size_t n = points.size();
    const std::size_t c = (closed && n > 0) ? n + 1 : n;
    std::vector<double> t;
    if (c == 0) return t;
    t.reserve(c);
    t.push_back(0.0);
    for (std::size_t i = 1; i < c; ++i) {
        const double d = points[i - 1].dist(points[i % n]);
        t.push_back(t.back() + step(kind, d));
    }
    const double total = std::max(t.back(), 1e-300);
    for (double& v : t) v /= total;
    return t;
}

InterpKnots interp_knots(std::span<const double> t, bool start_tangent, bool end_tangent) {
    const std::size_t m = t.size();
    const std::size_t count = m + (start_tangent ? 1 : 0) + (end_tangent ? 1 : 0);
    const std::size_t q = std::min<std::size_t>(std::max<std::size_t>(count, 2) - 1, 3);

    std::vector<double> ext;
    if (m > 0) {
        ext.reserve(count);
        if (start_tangent) ext.push_back(t.front());
        ext.insert(ext.end(), t.begin(), t.end());
        if (end_tangent) ext.push_back(t.back());
    }

    InterpKnots out;
    out.degree = q;
    out.knots.assign(q + 1, 0.0);
    // Inner knots average q consecutive parameters, which keeps the
    // interpolation matrix well conditioned.
    for (std::size_t j = 1; j + q < count; ++j) {
        double sum = 0.0;
        for (std::size_t k = j; k < j + q; ++k) sum += ext[k];
        out.knots.push_back(sum / static_cast<double>(q));
    }
    out.knots.insert(out.knots.end(), q + 1, 1.0);
    return out;
}

std::vector<double> lsq_knots(std::span<const double> t, std::size_t control, std::size_t degree) {
    const std::size_t m = t.size();
    const std::size_t s = control > degree ? control - degree : 0;
    const double d = static_cast<double>(m) / static_cast<double>(std::max<std::size_t>(s, 1));
    auto at = [&](std::size_t i, double past_end) { return i < m ? t[i] : past_end; };

    std::vector<double> knots(degree + 1, 0.0);
    for (std::size_t i = 1; i < s; ++i) {
        const double x = static_cast<double>(i) * d;
        const auto r = ostrel::base::sat_cast<std::size_t>(std::floor(x));
        std::size_t idx = std::min(r, std::max<std::size_t>(m, 2) - 1);
        if (r == 0) idx = 1;
        const double alpha = x - static_cast<double>(idx);
        knots.push_back((1.0 - alpha) * at(idx - 1, 0.0) + alpha * at(idx, 1.0));
    }
    knots.insert(knots.end(), degree + 1, 1.0);
    return knots;
}

std::vector<double> periodic_knots(std::span<const double> t, std::size_t segments, std::size_t degree) {
    const auto m = static_cast<long long>(std::max<std::size_t>(segments, 1));
    const auto p = static_cast<long long>(degree);
    std::vector<double> knots;
    knots.reserve(static_cast<std::size_t>(m + 2 * p + 1));
    for (long long j = 0; j <= m + 2 * p; ++j) {
        const long long a = j - p;
        long long period = a / m;
        long long rest = a % m;
        if (rest < 0) {  // round toward minus infinity
            rest += m;
            --period;
        }
        const auto ri = static_cast<std::size_t>(rest);
        const double base = ri < t.size() ? t[ri] : 0.0;
        knots.push_back(static_cast<double>(period) + base);
    }
    return knots;
}

}  // namespace quorvane::geom::spline_fit
