// Dimension numbers as text: lengths in scientific, decimal, engineering,
// architectural and fractional units and angles in degrees, degrees-minutes-
// seconds, grads and radians, with round-off, precision, zero suppression,
// the decimal separator and stacked fractions. Pure: numbers in, text out.
//
// A length comes back twice: a plain form (fractions with a slash, for
// property rows) and an MText form (fractions as stacking codes, for the
// dimension text). They differ only for architectural and fractional units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ostrel/base/wide_integer_text.hpp"

namespace quorvane::render::units {

// Unit codes of a linear format; any other code formats as decimal.
inline constexpr std::uint8_t SCIENTIFIC = 1;
inline constexpr std::uint8_t DECIMAL = 2;
inline constexpr std::uint8_t ENGINEERING = 3;
inline constexpr std::uint8_t ARCHITECTURAL = 4;
inline constexpr std::uint8_t FRACTIONAL = 5;

// Angular unit codes; any other code formats as decimal degrees.
inline constexpr std::uint8_t DEGREES = 0;
inline constexpr std::uint8_t DMS = 1;
inline constexpr std::uint8_t GRADS = 2;
inline constexpr std::uint8_t RADIANS = 3;

// Zero-suppression bits beside the feet-and-inches choice in bits 0 and 1.
inline constexpr std::uint8_t NO_LEADING_ZERO = 4;
inline constexpr std::uint8_t NO_TRAILING_ZEROS = 8;

// One linear number format, from a dimension style's primary, tolerance or
// alternate-unit settings.
struct LinearFormat {
    std::string separator = ".";  // empty or "." keeps the point
    double round = 0.0;           // round-off step; used when positive and finite
    std::uint8_t unit = DECIMAL;
    std::uint8_t decimals = 4;    // decimal places, or the fraction precision (2^n); above 8 acts as 8
    std::uint8_t zero_suppression = 0;
    std::uint8_t fraction_format = 0;  // 0 horizontal stack, 1 diagonal, 2 not stacked
};

struct Texts {
    std::string plain;
    std::string mtext;
    bool operator==(const Texts&) const = default;
};

// A whole-and-fraction number: its texts, the whole part and whether it is zero.
struct Mixed {
    Texts text;
    ostrel::base::u128 whole = 0;
    bool zero = false;
};

Texts format_linear(const LinearFormat& format, double x);

// Fixed-point text correctly rounded from the exact value (ties to even),
// with the zero suppression of bits 4 and 8 and the separator.
std::string format_decimal(std::uint8_t decimals, std::uint8_t bits, std::string_view separator, double x);

std::string format_angle_with_separator(std::uint8_t unit, std::uint8_t decimals, std::uint8_t bits,
                                        std::string_view separator, double radians);

// x is never negative; a value too large for exact counting is written as
// its plain whole digits.
Mixed mixed(std::uint8_t decimals, std::uint8_t fraction_format, double x);

// Joins feet and inch texts by the feet-and-inches bits (bits & 3).
Texts feet_inches(bool negative, ostrel::base::u128 feet, const Texts& inches, bool inches_zero, std::uint8_t bits);

}  // namespace quorvane::render::units
