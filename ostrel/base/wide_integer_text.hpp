// Decimal text of unsigned 128-bit integers, and the exact conversion of a
// whole double into one. Formatters that must print huge counts exactly (a
// length of 1e20 inches as feet and inches) use these instead of clamping to
// 64 bits, where the digits would come out wrong.
#pragma once

#include <optional>
#include <string>

namespace ostrel::base {

using u128 = unsigned __int128;

// The decimal digits of v, without sign or separators ("0" for zero).
std::string u128_text(u128 v);

// The value of a finite, non-negative double that is a whole number, exactly;
// none when it is negative, not finite, not whole or at or above 2^127.
std::optional<u128> whole_u128(double v);

}  // namespace ostrel::base
