#include "quorvane/geom/chord_count.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"

namespace quorvane::geom {

namespace {

// The raw count, or none when the curve is too degenerate to measure. The
// tolerance is never allowed below a millionth of the radius, which also keeps a
// NaN tolerance from reaching acos.
std::optional<std::size_t> raw_count(double radius, double tolerance, double sweep) {
    double r = std::fabs(radius);
    if (!(r > 1e-9) || !std::isfinite(r) || !std::isfinite(sweep)) return std::nullopt;
    double floor = r * 1e-6;
    double tol = tolerance > floor ? tolerance : floor;
    double c = std::clamp(1.0 - std::min(r, tol) / r, -1.0, 1.0);
    double half = std::acos(c);
    if (2.0 * half <= 1e-6) return MAX_CHORDS;
    return ostrel::base::sat_cast<std::size_t>(std::ceil(sweep / (2.0 * half)));
}

}  // namespace

std::size_t arc_chord_count(double radius, double tolerance, double sweep) {
    auto n = raw_count(radius, tolerance, sweep);
    if (!n) return 1;
    return std::clamp<std::size_t>(*n, 1, MAX_CHORDS);
}

std::size_t ellipse_chord_count(double major_len, double tolerance, double sweep) {
    constexpr std::size_t MIN_ELLIPSE_CHORDS = 8;
    auto n = raw_count(major_len, tolerance, sweep);
    if (!n) return MIN_ELLIPSE_CHORDS;
    return std::clamp<std::size_t>(*n, MIN_ELLIPSE_CHORDS, MAX_CHORDS);
}

}  // namespace quorvane::geom
