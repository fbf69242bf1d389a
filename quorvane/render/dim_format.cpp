#include "quorvane/render/dim_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "ostrel/base/saturate.hpp"

namespace quorvane::render::units {

namespace {

using ostrel::base::u128;
using ostrel::base::u128_text;
using ostrel::base::whole_u128;

constexpr double RAD_TO_DEG = 57.29577951308232;

int precision(std::uint8_t decimals) { return std::min<int>(decimals, 8); }

bool only_of(std::string_view s, std::string_view chars) { return s.find_first_not_of(chars) == std::string_view::npos; }

std::string fixed_text(double x, int p) {
    // The longest fixed text of a double: 309 digits, sign, point and 8 decimals.
    char buf[340];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, p);
    return std::string(buf, r.ptr);
}

std::string two_digits(int t) {
    std::string s = std::to_string(std::abs(t));
    return s.size() < 2 ? "0" + s : s;
}

std::string scientific(const LinearFormat& f, double x) {
    const std::uint8_t bits = f.zero_suppression & NO_TRAILING_ZEROS;
    if (x == 0.0) return format_decimal(f.decimals, bits, f.separator, 0.0) + "E+00";
    int t = static_cast<int>(std::floor(std::log10(std::abs(x))));
    // Subnormal magnitudes: 10^t itself would underflow.
    double m = t < -300 ? (x * 1e20) / std::pow(10.0, t + 20) : x / std::pow(10.0, t);
    if (std::abs(m) < 1.0) {
        m *= 10.0;
        --t;
    }
    const double scale = std::pow(10.0, precision(f.decimals));
    if (std::round(std::abs(m) * scale) / scale >= 10.0) {
        m /= 10.0;
        ++t;
    }
    return format_decimal(f.decimals, bits, f.separator, m) + "E" + (t >= 0 ? "+" : "-") + two_digits(t);
}

// Past 2^50 inches a double's feet count would lose digits: the whole part
// is split into feet with 128-bit integers instead, and beyond that range
// the plain inch value is shown.
Texts engineering(const LinearFormat& f, double x) {
    const int p = precision(f.decimals);
    const double d = std::pow(10.0, p);
    const double a = std::abs(x);
    const std::uint8_t inch_bits = f.zero_suppression & (NO_LEADING_ZERO | NO_TRAILING_ZEROS);
    if (a < 1125899906842624.0) {
        const double o = std::round(a * d) / d;
        const double feet = std::floor(o / 12.0 + 1e-12);
        const double inches = std::max(o - 12.0 * feet, 0.0);
        const std::string text = format_decimal(f.decimals, inch_bits, f.separator, inches);
        return feet_inches(x < 0.0, static_cast<u128>(feet), {text, text}, 0.5 / d > inches, f.zero_suppression);
    }
    const auto whole = whole_u128(std::floor(a));
    if (!whole) {
        const std::string text = format_decimal(f.decimals, f.zero_suppression, f.separator, x) + "\"";
        return {text, text};
    }
    const double inches = static_cast<double>(*whole % 12) + (a - std::floor(a));
    const std::string text = format_decimal(f.decimals, inch_bits, f.separator, inches);
    return feet_inches(x < 0.0, *whole / 12, {text, text}, inches == 0.0, f.zero_suppression);
}

Texts architectural(const LinearFormat& f, double x) {
    const int s = precision(f.decimals);
    const u128 per_inch = u128{1} << s;
    const auto units = whole_u128(std::round(std::abs(x) * static_cast<double>(per_inch)));
    if (!units) {
        const std::string text = (x < 0.0 ? "-" : "") + fixed_text(std::abs(x), 0) + "\"";
        return {text, text};
    }
    const u128 feet = *units / (12 * per_inch);
    const u128 rest = *units - feet * 12 * per_inch;
    const Mixed inches = mixed(f.decimals, f.fraction_format, static_cast<double>(rest) / static_cast<double>(per_inch));
    return feet_inches(x < 0.0, feet, inches.text, inches.zero, f.zero_suppression);
}

Texts fractional(const LinearFormat& f, double x) {
    Texts t = mixed(f.decimals, f.fraction_format, std::abs(x)).text;
    if (x < 0.0 && t.plain != "0") {
        t.plain.insert(0, "-");
        t.mtext.insert(0, "-");
    }
    return t;
}

std::string dms(std::uint8_t decimals, double degrees) {
    const std::uint64_t step = decimals == 0 ? 3600 : decimals <= 2 ? 60 : 1;
    const double n = std::round(degrees * 3600.0 / static_cast<double>(step));
    const auto count = ostrel::base::sat_cast<std::uint64_t>(n < 0.0 ? 0.0 : n);
    const std::uint64_t total = count > UINT64_MAX / step ? UINT64_MAX : count * step;
    const std::uint64_t deg = total / 3600, minutes = total / 60 - deg * 60, seconds = total % 60;
    std::string out = std::to_string(deg) + "\xC2\xB0";
    if (step == 3600) return out;
    out += std::to_string(minutes) + "'";
    if (step == 60) return out;
    return out + std::to_string(seconds) + "\"";
}

}  // namespace

std::string format_decimal(std::uint8_t decimals, std::uint8_t bits, std::string_view separator, double x) {
    if (!std::isfinite(x)) x = 0.0;
    std::string s = fixed_text(x, precision(decimals));
    if (s.starts_with('-') && only_of(s, "-.0")) s.erase(0, 1);
    if ((bits & NO_TRAILING_ZEROS) != 0 && s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.ends_with('.')) s.pop_back();
    }
    if ((bits & NO_LEADING_ZERO) != 0) {
        if (s.size() > 1 && s.starts_with("0.")) s.erase(0, 1);
        else if (s.size() > 2 && s.starts_with("-0.")) s.erase(1, 1);
    }
    if (s.empty() || s == "-") s = "0";
    if (separator.empty() || separator == ".") return s;
    std::string out;
    for (const char c : s) {
        if (c == '.') out += separator;
        else out += c;
    }
    return out;
}

Mixed mixed(std::uint8_t decimals, std::uint8_t fraction_format, double x) {
    const u128 e = u128{1} << precision(decimals);
    const auto f = whole_u128(std::round(static_cast<double>(e) * x));
    if (!f) {
        // Only values far beyond 2^100 get here; every such double is whole.
        const std::string digits = fixed_text(std::isfinite(x) ? x : 0.0, 0);
        return {{digits, digits}, 0, digits == "0"};
    }
    const u128 whole = *f / e, n = *f % e;
    const std::string w = u128_text(whole);
    if (n == 0) return {{w, w}, whole, whole == 0};
    // The denominator is a power of two: halving both reduces the fraction.
    u128 num_v = n, den_v = e;
    while (num_v % 2 == 0) {
        num_v /= 2;
        den_v /= 2;
    }
    const std::string num = u128_text(num_v), den = u128_text(den_v);
    const std::string plain = num + "/" + den;
    const std::string stacked = fraction_format == 2   ? plain
                                : fraction_format == 1 ? "\\S" + num + "#" + den + ";"
                                                       : "\\S" + num + "/" + den + ";";
    if (whole == 0) return {{plain, stacked}, 0, false};
    return {{w + " " + plain, fraction_format == 2 ? w + " " + plain : w + stacked}, whole, false};
}

Texts feet_inches(bool negative, u128 feet, const Texts& inches, bool inches_zero, std::uint8_t bits) {
    const std::uint8_t z = bits & 3;
    const bool show_feet = feet != 0 || z == 1 || z == 2;
    const bool show_inches = !(inches_zero && (z == 0 || z == 2)) || !show_feet;
    const bool sign = negative && !(inches_zero && feet == 0);
    const auto build = [&](const std::string& inch) {
        std::string out = sign ? "-" : "";
        if (show_feet) out += u128_text(feet) + "'";
        if (show_feet && show_inches) out += "-";
        if (show_inches) out += inch + "\"";
        return out;
    };
    return {build(inches.plain), build(inches.mtext)};
}

Texts format_linear(const LinearFormat& f, double x) {
    if (!std::isfinite(x)) x = 0.0;
    if (std::isfinite(f.round) && f.round > 0.0) x = std::round(x / f.round) * f.round;
    if (!std::isfinite(x)) x = 0.0;
    switch (f.unit) {
        case SCIENTIFIC: {
            const std::string s = scientific(f, x);
            return {s, s};
        }
        case ENGINEERING: return engineering(f, x);
        case ARCHITECTURAL: return architectural(f, x);
        case FRACTIONAL: return fractional(f, x);
        default: {
            const std::string s = format_decimal(f.decimals, f.zero_suppression, f.separator, x);
            return {s, s};
        }
    }
}

std::string format_angle_with_separator(std::uint8_t unit, std::uint8_t decimals, std::uint8_t bits,
                                        std::string_view separator, double a) {
    if (!std::isfinite(a)) a = 0.0;
    const double g = a * RAD_TO_DEG;
    switch (unit) {
        case DMS: return dms(decimals, g);
        case GRADS: return format_decimal(decimals, bits, separator, g / 0.9) + "g";
        case RADIANS: return format_decimal(decimals, bits, separator, a) + "r";
        default: return format_decimal(decimals, bits, separator, g) + "\xC2\xB0";
    }
}

}  // namespace quorvane::render::units
