// First derivatives and tangents of splines.

#include <algorithm>
#include <array>
#include <cmath>

#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/spline_basis.hpp"
#include "quorvane/geom/spline_knots.hpp"

namespace quorvane::geom {

using spline::detail::knot_or;
using spline::detail::SMALL_DEGREE;

namespace {
constexpr double DIV_EPS = 1e-300;
// Evaluation rounds to a few units in the last place of the coordinates; steps
// well above that are real.
constexpr double NOISE_FRACTION = 1e-14;

bool is_finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The length below which a step of the curve is rounding noise: a small
// fraction of the largest control coordinate. That is at least half the
// curve's size, so the same shape answers the same direction at any scale,
// and it also covers the coarser rounding of a curve far from the origin.
double noise_floor(const std::vector<Vec2>& control) {
    double reach = 0.0;
    for (const Vec2 p : control) reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
    return NOISE_FRACTION * reach;
}
}  // namespace

bool nurbs::basis_pair_into(std::size_t s, std::size_t p, std::span<const double> knots, double u,
                            std::span<double> n, std::span<double> nm1, std::span<double> left,
                            std::span<double> right) {
    if (n.size() <= p || left.size() <= p || right.size() <= p || nm1.size() < p) return true;
    spline::detail::basis_fill(s, p, knots, u, n.data(), nm1.data(), left.data(), right.data());
    return false;
}

Vec2 Spline::velocity(double u) const {
    const std::size_t n = control.size();
    if (n == 0) return {};
    const std::size_t p = degree;
    const double lo = knot_or(knots, p, 0.0);
    const double hi = knot_or(knots, n, 1.0);
    if (std::isfinite(u)) u = u < lo ? lo : (u > hi ? hi : u);
    const std::size_t s = spline::find_span(knots, p, n, u);

    std::array<double, SMALL_DEGREE + 1> nb{}, nd{}, left{}, right{};
    std::vector<double> big, big_lower;
    const double* np = nb.data();
    const double* nl = nd.data();
    std::size_t nl_size = p;
    if (p <= SMALL_DEGREE) {
        nurbs::basis_pair_into(s, p, knots, u, nb, nd, left, right);
    } else {
        big = spline::basis(s, p, knots, u);
        big_lower = spline::basis(s, p - 1, knots, u);
        np = big.data();
        nl = big_lower.data();
        nl_size = big_lower.size();
    }
    auto lower = [&](std::size_t i) { return i < nl_size ? nl[i] : 0.0; };
    auto kn = [&](std::ptrdiff_t i) { return i >= 0 ? knot_or(knots, static_cast<std::size_t>(i), 0.0) : 0.0; };

    const auto ss = static_cast<std::ptrdiff_t>(s);
    const auto sp = static_cast<std::ptrdiff_t>(p);
    const double pd = static_cast<double>(p);
    Vec2 da, a;
    double dw = 0.0, w_sum = 0.0;
    for (std::ptrdiff_t i = 0; i <= sp; ++i) {
        const std::ptrdiff_t j = ss - sp + i;
        if (j < 0 || j >= static_cast<std::ptrdiff_t>(n)) continue;
        const auto ju = static_cast<std::size_t>(j);
        const double w = weight(ju);
        const double nv = np[i];
        double left_term = 0.0, right_term = 0.0;
        if (i > 0) {
            const double d = kn(ss + i) - kn(j);
            if (std::fabs(d) > DIV_EPS) left_term = lower(static_cast<std::size_t>(i - 1)) / d;
        }
        if (i < sp) {
            const double d = kn(ss + i + 1) - kn(j + 1);
            if (std::fabs(d) > DIV_EPS) right_term = lower(static_cast<std::size_t>(i)) / d;
        }
        const double dn = pd * (left_term - right_term) * w;
        da += control[ju] * dn;
        dw += dn;
        a += control[ju] * (nv * w);
        w_sum += nv * w;
    }
    if (std::fabs(w_sum) < DIV_EPS) return {};
    return (da - (a / w_sum) * dw) / w_sum;
}

Vec2 Spline::derivative_unchecked(double u) const {
    const Vec2 v = velocity(u);
    return is_finite(v) ? v : Vec2{};
}

Vec2 Spline::unit_tangent(double u) const {
    if (!is_valid()) return {};
    const double lo = knot_or(knots, degree, 0.0);
    const double hi = knot_or(knots, control.size(), 1.0);
    const double floor = noise_floor(control);
    const Vec2 v = velocity(u);
    const double len = v.len();
    // A velocity is a length per parameter unit, so its floor scales with the domain.
    if (len > floor / std::max(hi - lo, DIV_EPS)) return v / len;
    // A cusp or repeated control points make the derivative vanish; the curve
    // still runs somewhere, so look a hair to either side. Near a cusp the
    // curve moves only by about h² of its size there, hence the relative floor.
    const double h = (hi - lo) * 1e-6;
    const Vec2 d = eval(std::min(u + h, hi)) - eval(std::max(u - h, lo));
    const double dl = d.len();
    return dl > floor && std::isfinite(dl) ? d / dl : Vec2{};
}

}  // namespace quorvane::geom
