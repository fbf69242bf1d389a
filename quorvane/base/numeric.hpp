// Numeric rules shared by the whole program: conversions from floating point to
// integers that saturate instead of invoking undefined behaviour, NaN-aware minimum
// and maximum, and a total order for sorting doubles (NaNs and signed zeros included).
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace quorvane {

inline constexpr double PI = 3.141592653589793;
inline constexpr double TAU = 6.283185307179586;

// Converts a double to an integer type, clamping to the type's range; NaN gives 0.
// Fractions are truncated toward zero, like a plain cast of an in-range value.
template <std::integral Int>
constexpr Int sat_cast(double v) noexcept {
    using L = std::numeric_limits<Int>;
    if (v != v) return Int{0};
    if (v <= static_cast<double>(L::min())) return L::min();
    // The maximum of a 64-bit type is not representable: compare against 2^bits.
    constexpr double upper = static_cast<double>(L::max()) + 1.0;
    if (v >= upper) return L::max();
    return static_cast<Int>(v);
}

// Clamps an integer of any width into another integer type.
template <std::integral To, std::integral From>
constexpr To sat_int(From v) noexcept {
    using L = std::numeric_limits<To>;
    if (std::cmp_less(v, L::min())) return L::min();
    if (std::cmp_greater(v, L::max())) return L::max();
    return static_cast<To>(v);
}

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
