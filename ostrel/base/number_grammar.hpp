// The number grammars that texts from files and from the user are read with.
// They are exact: no leading or trailing blanks, no locale, no hexadecimal, so
// that text such as "0x10", "1,5" or "nan(abc)" never turns into a number by
// accident; a caller trims first where its format allows blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel::base {

// Decimal integer with an optional "+" or "-"; none on any other character, a
// lone sign, an empty text or overflow.
std::optional<std::int64_t> parse_i64(std::string_view s);
std::optional<std::int32_t> parse_i32(std::string_view s);
// Decimal unsigned integer with an optional "+".
std::optional<std::uint64_t> parse_u64(std::string_view s);
// An optional sign, digits with an optional decimal point (at least one digit),
// an optional exponent with "e" or "E"; or "inf", "infinity", "nan" in any case.
// Overflow gives an infinity and underflow zero; the result may be non-finite.
std::optional<double> parse_real(std::string_view s);
// The same grammars after Unicode white space is trimmed, for values typed by
// people or written by programs that pad them.
std::optional<std::int64_t> parse_i64_trimmed(std::string_view s);
std::optional<double> parse_real_trimmed(std::string_view s);
// The common form of a real: an optional "-", then digits with an optional
// decimal point, at most 15 digits in all. Both the digits as an integer and the
// power of ten are exact doubles, so one division rounds correctly and the
// result is the one parse_real gives. None for every other form.
inline std::optional<double> parse_plain_decimal(std::string_view s) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    std::uint64_t m = 0;  // may wrap past 19 digits, which are refused below
    auto digits = [&] {
        while (p < end && static_cast<unsigned char>(*p - '0') < 10) m = m * 10 + static_cast<unsigned>(*p++ - '0');
    };
    digits();
    std::size_t fraction = 0;
    std::size_t count = static_cast<std::size_t>(p - first);
    if (p < end && *p == '.') {
        const char* const point = ++p;
        digits();
        fraction = static_cast<std::size_t>(p - point);
        count += fraction;
    }
    if (p != end || count == 0 || count > 15) return std::nullopt;
    const double v = fraction > 0 ? static_cast<double>(m) / kPow10[fraction] : static_cast<double>(m);
    return negative ? -v : v;
}

}  // namespace ostrel::base
