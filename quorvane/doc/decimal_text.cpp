#include "quorvane/doc/decimal_text.hpp"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>

#include "ostrel/base/white_space.hpp"

namespace quorvane::doc {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view s, std::size_t i) {
    while (i < s.size() && is_digit(s[i])) ++i;
    return i;
}

bool equals_folded(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Checks the grammar of an unsigned decimal; fills the position of the
// exponent marker (or the end) so that overflow can be judged.
bool valid_unsigned_decimal(std::string_view s, std::size_t& mantissa_end) {
    std::size_t i = skip_digits(s, 0);
    const bool int_digits = i > 0;
    bool frac_digits = false;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = skip_digits(s, i + 1);
        frac_digits = j > i + 1;
        i = j;
    }
    if (!int_digits && !frac_digits) return false;
    mantissa_end = i;
    if (i == s.size()) return true;
    if (s[i] != 'e' && s[i] != 'E') return false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t j = skip_digits(s, i);
    return j > i && j == s.size();
}

// from_chars refuses values beyond the double range without saying which way
// they went; the decimal order of magnitude settles it.
double out_of_range_value(std::string_view s, std::size_t mantissa_end) {
    long long order = 0;
    bool seen_nonzero = false;
    bool after_point = false;
    for (std::size_t i = 0; i < mantissa_end; ++i) {
        if (s[i] == '.') {
            after_point = true;
            continue;
        }
        if (!seen_nonzero && s[i] == '0') {
            if (after_point) --order;
            continue;
        }
        seen_nonzero = true;
        if (!after_point) ++order;
        if (order > 1'000'000) break;
    }
    long long exp = 0;
    if (mantissa_end < s.size()) {
        std::size_t i = mantissa_end + 1;
        bool neg = false;
        if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
        for (; i < s.size() && exp < 1'000'000'000; ++i) exp = exp * 10 + (s[i] - '0');
        if (neg) exp = -exp;
    }
    return order + exp > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    std::string_view s = ostrel::base::trim_unicode(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0.0;
    if (equals_folded(s, "inf") || equals_folded(s, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else if (equals_folded(s, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else {
        std::size_t mantissa_end = 0;
        if (!valid_unsigned_decimal(s, mantissa_end)) return std::nullopt;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc::result_out_of_range) {
            value = out_of_range_value(s, mantissa_end);
        } else if (ec != std::errc{} || ptr != s.data() + s.size()) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> parse_integer(std::string_view text) {
    std::string_view s = ostrel::base::trim_unicode(text);
    // from_chars takes a '-' but not a '+'; keep the sign handling here.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    const std::size_t digits_from = !s.empty() && s.front() == '-' ? 1 : 0;
    if (s.size() == digits_from || skip_digits(s, digits_from) != s.size()) return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace quorvane::doc
