// Numeric rules shared by the product: NaN-aware minimum and maximum, and a total
// order for sorting doubles (NaNs and signed zeros included). The saturating
// conversions live on the bottom floor (ostrel/base/saturate.hpp).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace quorvane {

inline constexpr double PI = 3.141592653589793;
inline constexpr double TAU = 6.283185307179586;

// Minimum and maximum that ignore a NaN argument (the other one wins), as fmin/fmax do.
constexpr double nan_min(double a, double b) noexcept {
    if (a != a) return b;
    if (b != b) return a;
    return b < a ? b : a;
}
constexpr double nan_max(double a, double b) noexcept {
    if (a != a) return b;
    if (b != b) return a;
    return b > a ? b : a;
}

// IEEE total order: -NaN < -inf < ... < -0 < +0 < ... < +inf < +NaN. Use it for every
// sort of doubles so that sorting never breaks on NaN.
constexpr std::int64_t total_order_key(double v) noexcept {
    auto bits = std::bit_cast<std::int64_t>(v);
    return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}
constexpr bool total_less(double a, double b) noexcept {
    return total_order_key(a) < total_order_key(b);
}

}  // namespace quorvane
