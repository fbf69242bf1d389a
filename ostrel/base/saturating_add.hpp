// Adding counts and sizes that come from files without wrapping: a sum past the
// type's range stops at its end, so a total can only be too large, never
// silently small (or, for signed numbers, never flipped in sign).
#pragma once

#include <concepts>
#include <limits>

namespace ostrel::base {

template <std::unsigned_integral U>
constexpr U sat_add(U a, U b) noexcept {
    return a > std::numeric_limits<U>::max() - b ? std::numeric_limits<U>::max() : static_cast<U>(a + b);
}

template <std::signed_integral S>
constexpr S sat_add(S a, S b) noexcept {
    if (b > 0 && a > std::numeric_limits<S>::max() - b) return std::numeric_limits<S>::max();
    if (b < 0 && a < std::numeric_limits<S>::min() - b) return std::numeric_limits<S>::min();
    return static_cast<S>(a + b);
}

}  // namespace ostrel::base
