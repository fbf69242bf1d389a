#include "quorvane/geom/banded_solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quorvane::geom::spline {
namespace {

using Matrix = std::vector<std::vector<double>>;

constexpr double MIN_PIVOT = 1e-14;
constexpr double HUGE_ENTRY = 1e100;

// NaN and anything past 1e100 make band elimination untrustworthy.
bool is_wild(double v) { return std::isnan(v) || std::fabs(v) > HUGE_ENTRY; }

struct Band {
    std::size_t lower = 0;
    std::size_t upper = 0;
};

// Measures one row; returns false when it holds a wild entry, in which case
// the band is not trusted.
bool measure_row(const std::vector<double>& row, std::size_t i, std::size_t n, Band& band,
                 std::size_t& first_nonzero) {
    std::size_t f = n;
    std::size_t g = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (row[k] != 0.0) {  // NaN counts as non-zero
            if (f == n) f = k;
            g = k;
        }
    }
    first_nonzero = f;
    if (f == n) return true;
    for (std::size_t k = f; k <= g; ++k) {
        if (is_wild(row[k])) return false;
    }
    if (i > f) band.lower = std::max(band.lower, i - f);
    if (g > i) band.upper = std::max(band.upper, g - i);
    return true;
}

Band measure_band(const Matrix& a, const std::vector<double>& b) {
    const std::size_t n = b.size();
    const Band full{n, n};
    if (std::any_of(b.begin(), b.end(), is_wild)) return full;
    Band band;
    std::size_t first = n;
    if (!measure_row(a[0], 0, n, band, first)) return full;
    if (!measure_row(a[n - 1], n - 1, n, band, first)) return full;
    // A last row that wraps around to column 0 (periodic systems) spans the whole matrix.
    if (first == 0) return full;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (!measure_row(a[i], i, n, band, first)) return full;
    }
    return band;
}

std::size_t pick_pivot(const Matrix& a, std::size_t j, std::size_t last_row) {
    std::size_t best = j;
    double best_mag = std::fabs(a[j][j]);
    for (std::size_t r = j + 1; r <= last_row; ++r) {
        const double mag = std::fabs(a[r][j]);
        if (mag >= best_mag) {  // a later row wins a tie
            best = r;
            best_mag = mag;
        }
    }
    return best;
}

bool eliminate(Matrix& a, std::vector<double>& b, std::size_t lower, std::size_t reach) {
    const std::size_t n = b.size();
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t last_row = std::min(j + lower, n - 1);
        const std::size_t p = pick_pivot(a, j, last_row);
        if (std::fabs(a[p][j]) < MIN_PIVOT) return false;
        std::swap(a[p], a[j]);
        std::swap(b[p], b[j]);
        const std::size_t last_col = std::min(j + reach, n - 1);
        for (std::size_t r = j + 1; r <= last_row; ++r) {
            const double f = a[r][j] / a[j][j];
            if (f == 0.0) continue;
            for (std::size_t k = j; k <= last_col; ++k) a[r][k] -= f * a[j][k];
            b[r] -= f * b[j];
        }
    }
    return true;
}

std::vector<double> back_substitute(const Matrix& a, const std::vector<double>& b, std::size_t reach) {
    const std::size_t n = b.size();
    std::vector<double> x(n, 0.0);
    for (std::size_t i = n; i-- > 0;) {
        const std::size_t last_col = std::min(i + reach, n - 1);
        double s = 0.0;
        for (std::size_t k = i + 1; k <= last_col; ++k) s += a[i][k] * x[k];
        // Guard against a band that was measured too narrow: when the band
        // contributes nothing, take the whole row instead.
        if (last_col < n - 1 && s == 0.0) {
            for (std::size_t k = i + 1; k < n; ++k) s += a[i][k] * x[k];
        }
        x[i] = (b[i] - s) / a[i][i];
    }
    return x;
}

}  // namespace

std::optional<std::vector<double>> solve(std::vector<std::vector<double>> a, std::vector<double> b) {
    const std::size_t n = b.size();
    if (n == 0) return std::vector<double>{};
    if (a.size() < n) return std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].size() < n) return std::nullopt;
    }
    Band band = measure_band(a, b);
    // Row exchanges push fill up to `lower` columns past the upper band.
    band.upper += band.lower;
    const std::size_t reach = band.upper + band.lower;
    if (!eliminate(a, b, band.lower, reach)) return std::nullopt;
    return back_substitute(a, b, reach);
}

}  // namespace quorvane::geom::spline
