#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/engine/units.hpp"

namespace quorvane::engine::units {
namespace {

constexpr double RAD_TO_DEG = 57.29577951308232;
// Counts at or past this are written with the standard formatting: the
// integer arithmetic below would overflow.
constexpr double COUNT_LIMIT = 9e18;

int clamp_precision(std::int64_t p) { return static_cast<int>(std::clamp<std::int64_t>(p, 0, 8)); }

std::string standard(double v, int decimals) {
    if (std::isnan(v)) return "NaN";
    return fmt::format("{:.{}f}", v, decimals);
}

// Mantissa digits and exponent of |v| written with fifteen significant digits.
struct Digits {
    std::string digits;  // fifteen
    int exponent = 0;
};

Digits digits_of(double magnitude) {
    const std::string e = fmt::format("{:.14e}", magnitude);
    const auto at = e.find('e');
    Digits d;
    d.digits = e.substr(0, 1) + e.substr(2, at - 2);
    d.exponent = std::atoi(e.c_str() + at + 1);
    return d;
}

// Adds one to the last digit, carrying; a carry out of the first prepends a 1.
void increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

double round_half_away(double v, int decimals) {
    return ostrel::base::parse_real(fixed(decimals, v)).value_or(v);
}

std::string unsigned_text(std::uint64_t v) { return fmt::format("{}", v); }

std::string fraction_text(std::uint64_t r, std::uint64_t denominator) {
    if (r == 0) return {};
    const std::uint64_t g = std::gcd(r, denominator);
    return fmt::format(" {}/{}", r / g, denominator / g);
}

std::string scientific(double v, int p) {
    const std::string e = fmt::format("{:.14e}", v);
    const auto at = e.find('e');
    const double mantissa = ostrel::base::parse_real(std::string_view(e).substr(0, at)).value_or(0.0);
    int exponent = std::atoi(e.c_str() + at + 1);
    std::string m = fixed(p, mantissa);
    const std::string_view bare = std::string_view(m).substr(m.starts_with('-') ? 1 : 0);
    if (bare.size() > 1 && bare.starts_with("10")) {
        m = fixed(p, mantissa / 10.0);
        ++exponent;
    }
    return fmt::format("{}E{}{:02}", m, exponent < 0 ? '-' : '+', std::abs(exponent));
}

std::string engineering(double v, int p) {
    const double m = round_half_away(std::fabs(v), p);
    const double feet = std::floor(m / 12.0);
    if (feet >= COUNT_LIMIT) return standard(v, p);
    const double inch = m - feet * 12.0;
    return fmt::format("{}{:.0f}'-{}\"", v < 0 ? "-" : "", feet, fixed(p, inch));
}

// Architectural (with feet) and fractional (without): counts of 1/2^p inch.
std::string fractional(double v, int p, bool with_feet) {
    const std::uint64_t denominator = std::uint64_t{1} << p;
    const double scaled = std::round(std::fabs(v) * static_cast<double>(denominator));
    if (!(scaled < COUNT_LIMIT)) return standard(v, p);
    const auto n = static_cast<std::uint64_t>(scaled);
    const std::uint64_t whole = n / denominator, r = n % denominator;
    const std::string sign = v < 0 ? "-" : "";
    if (!with_feet) return sign + unsigned_text(whole) + fraction_text(r, denominator);
    return fmt::format("{}{}'-{}{}\"", sign, whole / 12, whole % 12, fraction_text(r, denominator));
}

std::string surveyor(double degrees, std::int64_t given, int p) {
    char first = 'N', second = 'E';
    double bearing = 90.0 - degrees;
    if (degrees > 270.0) {
        first = 'S', second = 'E', bearing = degrees - 270.0;
    } else if (degrees > 180.0) {
        first = 'S', second = 'W', bearing = 270.0 - degrees;
    } else if (degrees > 90.0) {
        first = 'N', second = 'W', bearing = degrees - 90.0;
    }
    const std::string text = format_dms(p, bearing);
    if (given > 0 && text == format_dms(p, 0.0)) return std::string(1, first);
    if (given > 0 && text == format_dms(p, 90.0)) return std::string(1, second);
    return fmt::format("{} {} {}", first, text, second);
}

}  // namespace

std::string fixed(std::int64_t decimals_in, double value) {
    const int decimals = static_cast<int>(std::clamp<std::int64_t>(decimals_in, 0, 300));
    if (!std::isfinite(value)) return standard(value, decimals);
    const Digits d = digits_of(std::fabs(value));
    const long keep = static_cast<long>(d.exponent) + 1 + decimals;
    std::string kept;
    if (keep > 0) {
        kept = d.digits.substr(0, static_cast<std::size_t>(std::min<long>(keep, 15)));
        kept.resize(static_cast<std::size_t>(keep), '0');
    }
    if (keep >= 0 && keep < 15 && d.digits[static_cast<std::size_t>(keep)] >= '5') increment(kept);
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size()));
    if (kept.size() < static_cast<std::size_t>(decimals) + 1) kept.insert(0, decimals + 1 - kept.size(), '0');
    if (decimals > 0) kept.insert(kept.size() - static_cast<std::size_t>(decimals), 1, '.');
    const bool nonzero = kept.find_first_of("123456789") != std::string::npos;
    return value < 0 && nonzero ? "-" + kept : kept;
}

std::string format_distance(double value, std::int64_t style, std::int64_t precision) {
    if (!std::isfinite(value)) return "0";
    const int p = clamp_precision(precision);
    switch (style) {
        case SCIENTIFIC: return scientific(value, p);
        case ENGINEERING: return engineering(value, p);
        case ARCHITECTURAL: return fractional(value, p, true);
        case FRACTIONAL: return fractional(value, p, false);
        default: return fixed(p, value);
    }
}

double wrap_full_turn(std::int64_t precision, double value, double full_turn) {
    const int p = clamp_precision(precision);
    const std::string turn = standard(full_turn, p);
    const bool exact = ostrel::base::parse_real(turn) == full_turn;
    if (!exact && !(full_turn - value < 1e-6)) return value;
    return standard(value, p) == turn ? 0.0 : value;
}

std::string format_angle(double radians, std::int64_t style, std::int64_t precision) {
    const int p = clamp_precision(precision);
    double a = std::isfinite(radians) ? std::fmod(radians, TAU) : 0.0;
    if (a < 0.0) a += TAU;
    if (a >= TAU) a = 0.0;
    const double degrees = a * RAD_TO_DEG;
    switch (style) {
        case DMS: return format_dms(p, degrees);
        case GRADS: return standard(wrap_full_turn(p, degrees / 0.9, 400.0), p) + "g";
        case RADIANS: return standard(wrap_full_turn(p, a, TAU), p) + "r";
        case SURVEYOR: return surveyor(degrees, precision, p);
        default: return standard(wrap_full_turn(p, degrees, 360.0), p);
    }
}

std::string format_dms(std::int64_t precision, double degrees) {
    const int p = clamp_precision(precision);
    const std::int64_t step = p == 0 ? 3600 : p <= 2 ? 60 : 1;
    const int second_decimals = p >= 5 ? p - 4 : 0;
    std::int64_t b = 1;
    for (int i = 0; i < second_decimals; ++i) b *= 10;
    const double steps = std::isfinite(degrees) ? std::round(degrees * static_cast<double>(b) * (3600.0 / step)) : 0.0;
    const std::int64_t turn = b * 1296000;
    // Reduced modulo the turn before the multiplication so nothing overflows.
    std::int64_t count = ostrel::base::sat_cast<std::int64_t>(std::fmod(steps, static_cast<double>(turn / step)));
    count = (count * step % turn + turn) % turn;
    const std::int64_t whole_degrees = count / (b * 3600);
    const std::int64_t minutes = count / (b * 60) % 60;
    const std::int64_t seconds = count % (b * 60);
    if (p == 0) return fmt::format("{}d", whole_degrees);
    if (p <= 2) return fmt::format("{}d{}'", whole_degrees, minutes);
    std::string sec = fmt::format("{}", seconds / b);
    if (second_decimals > 0) sec += fmt::format(".{:0{}}", seconds % b, second_decimals);
    return fmt::format("{}d{}'{}\"", whole_degrees, minutes, sec);
}

}  // namespace quorvane::engine::units
