// Conversions between number types that saturate instead of invoking undefined
// behaviour: values read from files may be anything, and a float that does not
// fit an integer clamps to the integer's range (NaN gives 0).
#pragma once

#include <concepts>
#include <limits>
#include <utility>

namespace ostrel::base {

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

}  // namespace ostrel::base
