#include "quorvane/geom/spline.hpp"

#include <array>
#include <cmath>

#include "quorvane/geom/spline_basis.hpp"
#include "quorvane/geom/spline_knots.hpp"

namespace quorvane::geom {

using spline::detail::knot_or;
using spline::detail::knot_signed;
using spline::detail::SMALL_DEGREE;

namespace {
constexpr std::size_t MAX_DEGREE = 64;
constexpr int MAX_SPAN_STEPS = 200;
constexpr double DIV_EPS = 1e-300;
}  // namespace

void spline::detail::basis_fill(std::size_t s, std::size_t p, std::span<const double> knots,
                                double u, double* n, double* nm1, double* left, double* right) {
    const auto ss = static_cast<std::ptrdiff_t>(s);
    n[0] = 1.0;
    for (std::size_t j = 1; j <= p; ++j) {
        if (j == p && nm1 != nullptr)
            for (std::size_t r = 0; r < p; ++r) nm1[r] = n[r];
        const auto sj = static_cast<std::ptrdiff_t>(j);
        left[j] = u - knot_signed(knots, ss + 1 - sj);
        right[j] = knot_signed(knots, ss + sj) - u;
        double saved = 0.0;
        for (std::size_t r = 0; r < j; ++r) {
            const double d = right[r + 1] + left[j - r];
            const double temp = std::fabs(d) > DIV_EPS ? n[r] / d : 0.0;
            n[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        n[j] = saved;
    }
}

std::vector<double> spline::basis(std::size_t s, std::size_t p, std::span<const double> knots,
                                  double u) {
    std::vector<double> n(p + 1), left(p + 1), right(p + 1);
    detail::basis_fill(s, p, knots, u, n.data(), nullptr, left.data(), right.data());
    return n;
}

std::size_t spline::find_span(std::span<const double> knots, std::size_t p, std::size_t n,
                              double u) {
    if (n == 0) return 0;
    if (u >= knot_or(knots, n, 1.0)) {
        // At the domain end take the last span that is not empty: with extra
        // copies of the end knot (a knot inserted at the end, or a file that
        // repeats it) span n − 1 has no length and all its basis values are 0,
        // which would put the end point at the origin.
        std::size_t s = n - 1;
        while (s > p && s + 1 < knots.size() && !(knots[s] < knots[s + 1])) --s;
        return s;
    }
    std::size_t low = p, high = n, mid = p;
    for (int step = 0; step < MAX_SPAN_STEPS; ++step) {
        mid = (low & high) + ((low ^ high) >> 1);
        const double a = knot_or(knots, mid, 0.0);
        const double b = knot_or(knots, mid + 1, 1.0);
        if (u < a)
            high = mid;
        else if (u >= b)
            low = mid;
        else
            return mid;
    }
    return mid;
}

bool Spline::is_valid() const {
    const std::size_t n = control.size();
    if (degree < 1 || degree > MAX_DEGREE || degree >= n) return false;
    if (knots.size() != n + degree + 1) return false;
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (!(knots[i] >= knots[i - 1])) return false;
    return true;
}

std::pair<double, double> Spline::domain() const {
    return {knot_or(knots, degree, 0.0), knot_or(knots, control.size(), 1.0)};
}

double Spline::weight(std::size_t j) const { return j < weights.size() ? weights[j] : 1.0; }

Vec2 Spline::eval_valid(double u, double lo, double hi) const {
    if (u < lo) u = lo;
    if (u > hi) u = hi;
    const std::size_t p = degree;
    const std::size_t n = control.size();
    const std::size_t s = spline::find_span(knots, p, n, u);

    std::array<double, SMALL_DEGREE + 1> small{}, left{}, right{};
    std::vector<double> large;
    const double* basis = small.data();
    if (p <= SMALL_DEGREE) {
        spline::detail::basis_fill(s, p, knots, u, small.data(), nullptr, left.data(), right.data());
    } else {
        large = spline::basis(s, p, knots, u);
        basis = large.data();
    }

    Vec2 num;
    double den = 0.0;
    for (std::size_t i = 0; i <= p; ++i) {
        const std::size_t j = s - p + i;
        if (j >= n) continue;
        const double wn = weight(j) * basis[i];
        num += control[j] * wn;
        den += wn;
    }
    return std::fabs(den) > DIV_EPS ? num / den : num;
}

Vec2 Spline::eval(double u) const {
    if (!is_valid()) return control.empty() ? Vec2{} : control.front();
    const auto [lo, hi] = domain();
    return eval_valid(u, lo, hi);
}

std::vector<Vec2> Spline::samples(std::size_t m) const {
    std::vector<Vec2> out;
    if (m == 0 || !is_valid()) return out;
    const auto [lo, hi] = domain();
    out.reserve(m + 1);
    for (std::size_t i = 0; i <= m; ++i) {
        const double u = static_cast<double>(i) * (hi - lo) / static_cast<double>(m) + lo;
        out.push_back(eval_valid(u, lo, hi));
    }
    return out;
}

std::vector<KnotSpan> Spline::indexed_knot_spans() const {
    std::vector<KnotSpan> out;
    const std::size_t n = control.size();
    if (degree >= n || knots.size() <= n) return out;
    for (std::size_t k = 0; degree + k < n; ++k) {
        const double start = knots[degree + k];
        const double end = knots[degree + k + 1];
        if (end > start) out.push_back({k, start, end});
    }
    return out;
}

std::vector<std::pair<double, double>> Spline::knot_spans() const {
    std::vector<std::pair<double, double>> out;
    for (const KnotSpan& s : indexed_knot_spans()) out.emplace_back(s.start, s.end);
    return out;
}

}  // namespace quorvane::geom
