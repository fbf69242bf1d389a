// Adding unsigned counts and sizes that come from files without wrapping: a sum
// past the type's maximum stops there, so a total can only be too large, never
// silently small.
#pragma once

#include <concepts>
#include <limits>

namespace ostrel::base {

template <std::unsigned_integral U>
constexpr U sat_add(U a, U b) noexcept {
    return a > std::numeric_limits<U>::max() - b ? std::numeric_limits<U>::max() : static_cast<U>(a + b);
}

}  // namespace ostrel::base
