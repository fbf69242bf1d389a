#include "ostrel/base/number_grammar.hpp"

#include <charconv>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::base {

std::optional<std::int64_t> parse_i64(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    // Accumulate toward the negative side, which holds the larger magnitude.
    std::int64_t v = 0;
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    for (char c : s) {
        if (!is_ascii_digit(c)) return std::nullopt;
        const int d = c - '0';
        if (v < (kMin + d) / 10) return std::nullopt;
        v = v * 10 - d;
    }
    if (negative) return v;
    if (v == kMin) return std::nullopt;
    return -v;
}

std::optional<std::int32_t> parse_i32(std::string_view s) {
    // Group codes: up to nine plain digits cannot overflow.
    if (!s.empty() && s.size() <= 9 && is_ascii_digit(s.front())) {
        std::int32_t v = 0;
        bool plain = true;
        for (char c : s) {
            if (!is_ascii_digit(c)) {
                plain = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (plain) return v;
    }
    auto v = parse_i64(s);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::uint64_t> parse_u64(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (!is_ascii_digit(c)) return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

namespace {

// Where the first significant digit of a decimal number stands relative to the
// decimal point, plus its exponent: positive for huge values, negative for tiny.
long long magnitude_of(std::string_view mant, std::string_view exp) {
    long long e = 0;
    if (!exp.empty()) {
        bool neg = exp.front() == '-';
        if (exp.front() == '+' || exp.front() == '-') exp.remove_prefix(1);
        for (char c : exp) {
            e = e * 10 + (c - '0');
            if (e > 100000000) break;
        }
        if (neg) e = -e;
    }
    const auto dot = mant.find('.');
    const std::string_view int_part = mant.substr(0, dot);
    const std::size_t nz = int_part.find_first_not_of('0');
    if (nz != std::string_view::npos) return e + static_cast<long long>(int_part.size() - nz);
    if (dot == std::string_view::npos) return e;
    const std::string_view frac = mant.substr(dot + 1);
    const std::size_t fnz = frac.find_first_not_of('0');
    return e - static_cast<long long>(fnz == std::string_view::npos ? frac.size() : fnz);
}

// The common case of a DXF real, "123.456000": without an exponent, at most 15
// significant digits and at most 22 after the point, the digits as an integer
// and the power of ten are both exact doubles, so one division rounds correctly
// (the result equals what a full decimal conversion gives). The digits were
// gathered while the grammar was checked.
struct Digits {
    std::uint64_t value = 0;  // wraps past 19 digits, when significant > 15
    int significant = 0;      // counted from the first non-zero digit
    int after_point = 0;
};

std::optional<double> exact_decimal(const Digits& d) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (d.significant > 15 || d.after_point > 22) return std::nullopt;
    const double v = static_cast<double>(d.value);
    return d.after_point > 0 ? v / kPow10[d.after_point] : v;
}

}  // namespace

std::optional<double> parse_real(std::string_view s) {
    if (auto plain = parse_plain_decimal(s)) return plain;
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (!s.empty() && !is_ascii_digit(s.front()) && s.front() != '.') {
        if (equals_ascii_nocase(s, "inf") || equals_ascii_nocase(s, "infinity"))
            return sign * std::numeric_limits<double>::infinity();
        if (equals_ascii_nocase(s, "nan")) return std::numeric_limits<double>::quiet_NaN();
        return std::nullopt;
    }

    // Validate the grammar first: from_chars alone would accept "nan(...)" and
    // stop early on trailing text.
    std::size_t i = 0;
    std::size_t digits = 0;
    Digits d;
    auto take = [&](char c) {
        d.value = d.value * 10 + static_cast<std::uint64_t>(c - '0');
        if (d.value != 0) ++d.significant;
        ++digits;
    };
    while (i < s.size() && is_ascii_digit(s[i])) take(s[i++]);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_ascii_digit(s[i])) take(s[i++]), ++d.after_point;
    }
    if (digits == 0) return std::nullopt;
    const std::string_view mant = s.substr(0, i);
    std::string_view exp;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t exp_digits_start = j;
        while (j < s.size() && is_ascii_digit(s[j])) ++j;
        if (j == exp_digits_start) return std::nullopt;
        exp = s.substr(i + 1, j - i - 1);
        i = j;
    }
    if (i != s.size()) return std::nullopt;

    if (exp.empty())
        if (auto quick = exact_decimal(d)) return sign * *quick;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        v = magnitude_of(mant, exp) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc{} || ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return sign * v;
}

std::optional<std::int64_t> parse_i64_trimmed(std::string_view s) { return parse_i64(trim_unicode(s)); }

std::optional<double> parse_real_trimmed(std::string_view s) { return parse_real(trim_unicode(s)); }

}  // namespace ostrel::base
