// Gauss-Legendre quadrature for curve lengths.
//
// A curve's length is the integral of its speed over its parameter. `gauss` applies
// the 5-point rule once; `adaptive_gauss` halves the interval until the two halves
// agree with the estimate of the whole, down to a depth limit, so the work of one
// call is bounded. Both are generic over the integrand and allocate nothing.
#pragma once

#include <array>
#include <cmath>

#include "quorvane/geom/vec.hpp"

namespace quorvane::geom::nurbs {

namespace detail {
// Nodes and weights of the 5-point rule on [-1, 1], in node order.
inline constexpr std::array<double, 5> GAUSS_X{-0.906179845938663993, -0.538469310105683091, 0.0,
                                               0.538469310105683091, 0.906179845938663993};
inline constexpr std::array<double, 5> GAUSS_W{0.236926885056189088, 0.478628670499366468,
                                               0.568888888888888889, 0.478628670499366468,
                                               0.236926885056189088};
}  // namespace detail

// The integral of f over [a, b] by one application of the 5-point rule.
template <typename F>
double gauss(F&& f, double a, double b) {
    double c = mid_of(a, b);
    double h = (b - a) * 0.5;
    double sum = 0.0;
    for (std::size_t i = 0; i < detail::GAUSS_X.size(); ++i)
        sum += detail::GAUSS_W[i] * f(c + detail::GAUSS_X[i] * h);
    return h * sum;
}

// The integral of f over [a, b], given `whole`, an estimate of it (callers pass
// gauss(f, a, b)). Refines until the halves agree with the estimate to a relative
// 1e-10, or `depth` is spent; a non-finite partial sum is returned as it is.
template <typename F>
double adaptive_gauss(F&& f, int depth, double a, double b, double whole) {
    double m = mid_of(a, b);
    double left = gauss(f, a, m);
    double right = gauss(f, m, b);
    double s = left + right;
    if (depth <= 0 || !std::isfinite(s) || std::fabs(s - whole) <= 1e-10 * std::fabs(s)) return s;
    return adaptive_gauss(f, depth - 1, a, m, left) + adaptive_gauss(f, depth - 1, m, b, right);
}

}  // namespace quorvane::geom::nurbs
