// Bounds-safe reads of knots, for the spline code only.
//
// Spline operations are handed splines straight from files and user edits, so
// none of them may read past a list even when the spline is invalid. These
// helpers give every out-of-range index a fixed, harmless value instead.
#pragma once

#include <cstddef>
#include <span>

namespace quorvane::geom::spline::detail {

// Knot i, or `fallback` when the list does not reach it.
inline double knot_or(std::span<const double> knots, std::size_t i, double fallback) {
    return i < knots.size() ? knots[i] : fallback;
}

// Knot at a signed index as the basis recurrence reads it: below 0 the first
// knot, at or past the end 0.
inline double knot_signed(std::span<const double> knots, std::ptrdiff_t i) {
    if (knots.empty()) return 0.0;
    if (i < 0) return knots.front();
    return static_cast<std::size_t>(i) < knots.size() ? knots[static_cast<std::size_t>(i)] : 0.0;
}

}  // namespace quorvane::geom::spline::detail
