// The de Boor–Cox recurrence shared by evaluation and the first derivative.
//
// Both run thousands of times per tessellation, so the recurrence works in
// buffers owned by the caller: degrees up to SMALL_DEGREE use fixed arrays on
// the stack, and only higher degrees allocate.
#pragma once

#include <cstddef>
#include <span>

namespace quorvane::geom::spline::detail {

inline constexpr std::size_t SMALL_DEGREE = 10;

// Fills n[0..p] with the degree-p basis values over span s at u, and, when
// `nm1` is not null, nm1[0..p-1] with the degree p−1 values. `left` and
// `right` are scratch of p + 1 entries. The caller sizes every buffer.
void basis_fill(std::size_t s, std::size_t p, std::span<const double> knots, double u, double* n,
                double* nm1, double* left, double* right);

}  // namespace quorvane::geom::spline::detail
