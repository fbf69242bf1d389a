// The linear solver behind every spline fit. Interpolation and least-squares
// systems are banded, so it measures the band and eliminates only inside it;
// periodic systems wrap around to column 0 and come out full width, which the
// same code handles densely.
#pragma once

#include <optional>
#include <vector>

namespace quorvane::geom::spline {

// Solves a·x = b by Gaussian elimination with partial pivoting inside the band.
// `a` holds n rows (n = b.size()) of at least n numbers; only the first n of
// each row are read. Both arguments are consumed as scratch space.
// No value when a pivot falls below 1e-14 in magnitude or the matrix is not
// n rows of at least n numbers. Non-finite input only widens the band, and a
// non-finite solution is returned as it is: callers check their results.
std::optional<std::vector<double>> solve(std::vector<std::vector<double>> a, std::vector<double> b);

}  // namespace quorvane::geom::spline
