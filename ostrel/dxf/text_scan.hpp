// Locale-free scanning of the texts inside DXF files and the files around them:
// UTF-8 walking, white-space trimming (Unicode White_Space and the ASCII set), and
// the number grammars every DXF value is read with. The grammars are exact: no
// leading or trailing blanks, no locale, no hexadecimal; a caller trims first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::dxf {

// One code point read from UTF-8, with the number of bytes it took. An invalid
// or truncated sequence reads as U+FFFD taking one byte.
struct Utf8Char {
    char32_t cp = 0;
    std::size_t len = 0;
};
Utf8Char utf8_at(std::string_view s, std::size_t pos);
void append_utf8(std::string& out, char32_t cp);
bool is_valid_utf8(std::string_view s);
bool is_ascii(std::string_view s);
std::string_view as_chars(std::span<const std::byte> bytes);

// The first n code points of s (invalid bytes count one each).
std::string_view utf8_prefix(std::string_view s, std::size_t n);
std::size_t utf8_length(std::string_view s);
// Every code point of s, invalid bytes decoded as utf8_at decodes them.
std::vector<char32_t> code_points(std::string_view s);

bool is_unicode_space(char32_t cp);
std::string_view trim_unicode(std::string_view s);
std::string_view trim_end_unicode(std::string_view s);
// Space, TAB, LF, FF and CR.
bool is_ascii_space(char c);
std::string_view trim_ascii(std::string_view s);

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

bool is_hex_digit(char c);
int hex_value(char c);

}  // namespace ostrel::dxf
