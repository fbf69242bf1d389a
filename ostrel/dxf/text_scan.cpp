#include "ostrel/dxf/text_scan.hpp"

#include "quorvane/base/unicode_space.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace ostrel::dxf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Utf8Char utf8_at(std::string_view s, std::size_t pos) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
    const std::size_t left = s.size() - pos;
    const unsigned char c = p[0];
    if (c < 0x80) return {c, 1};
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    if (left < len) return {kReplacement, 1};
    for (std::size_t i = 1; i < len; ++i) {
        if (!is_cont(p[i])) return {kReplacement, 1};
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1};
    return {cp, len};
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_ascii(std::string_view s) {
    // Eight bytes at a time: most DXF text is plain ASCII.
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
    return true;
}

bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Skip ASCII runs word by word.
        while (i + 8 <= s.size()) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= s.size()) break;
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        auto ch = utf8_at(s, i);
        if (ch.cp == kReplacement && ch.len == 1) {
            // A literal U+FFFD takes three bytes; one byte means a bad sequence.
            return false;
        }
        i += ch.len;
    }
    return true;
}

std::string_view as_chars(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string_view utf8_prefix(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t k = 0; k < n && pos < s.size(); ++k) pos += utf8_at(s, pos).len;
    return s.substr(0, pos);
}

std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        auto c = utf8_at(s, pos);
        out.push_back(c.cp);
        pos += std::max<std::size_t>(c.len, 1);
    }
    return out;
}

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); pos += utf8_at(s, pos).len) ++n;
    return n;
}

bool is_unicode_space(char32_t cp) { return quorvane::is_unicode_space(cp); }

std::string_view trim_end_unicode(std::string_view s) {
    while (!s.empty()) {
        const auto last = static_cast<unsigned char>(s.back());
        if (last < 0x80) {
            if (!is_unicode_space(last)) break;
            s.remove_suffix(1);
            continue;
        }
        // Step back to the lead byte of the last sequence (at most 4 bytes).
        std::size_t start = s.size() - 1;
        while (start > 0 && s.size() - start < 4 && is_cont(static_cast<unsigned char>(s[start]))) --start;
        auto ch = utf8_at(s, start);
        if (start + ch.len != s.size() || !is_unicode_space(ch.cp)) break;
        s.remove_suffix(ch.len);
    }
    return s;
}

std::string_view trim_unicode(std::string_view s) {
    // Most values are plain ASCII: strip ASCII blanks, and only when a non-ASCII
    // byte is left at an end is the Unicode walk needed.
    // The white space below 0x80 is TAB to CR and the space.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    if (s.empty() || (static_cast<unsigned char>(s.front()) < 0x80 && static_cast<unsigned char>(s.back()) < 0x80))
        return s;
    return quorvane::trim_unicode_space(s);
}

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
    return s;
}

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
        if (!is_digit(c)) return std::nullopt;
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
    if (!s.empty() && s.size() <= 9 && is_digit(s.front())) {
        std::int32_t v = 0;
        bool plain = true;
        for (char c : s) {
            if (!is_digit(c)) {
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
        if (!is_digit(c)) return std::nullopt;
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
    if (!s.empty() && !is_digit(s.front()) && s.front() != '.') {
        if (iequals_ascii(s, "inf") || iequals_ascii(s, "infinity"))
            return sign * std::numeric_limits<double>::infinity();
        if (iequals_ascii(s, "nan")) return std::numeric_limits<double>::quiet_NaN();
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
    while (i < s.size() && is_digit(s[i])) take(s[i++]);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) take(s[i++]), ++d.after_point;
    }
    if (digits == 0) return std::nullopt;
    const std::string_view mant = s.substr(0, i);
    std::string_view exp;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t exp_digits_start = j;
        while (j < s.size() && is_digit(s[j])) ++j;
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

bool is_hex_digit(char c) { return hex_value(c) >= 0; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace ostrel::dxf
