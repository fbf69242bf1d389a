#include "quorvane/engine/units.hpp"

#include <cmath>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/store/header.hpp"

namespace quorvane::engine {
namespace {

using ostrel::base::parse_real;
using ostrel::base::trim_unicode;

constexpr double GRAD = 0.9 * PI / 180.0;
constexpr double DEGREE = PI / 180.0;

std::optional<double> finite(std::optional<double> v) {
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

std::optional<double> plain(std::string_view s) { return parse_real(trim_unicode(s)); }

bool starts_with_sign(std::string_view s) { return !s.empty() && (s.front() == '+' || s.front() == '-'); }

std::string_view drop_trailing_inch_marks(std::string_view s) {
    for (;;) {
        s = trim_unicode(s);
        if (s.empty() || s.back() != '"') return s;
        s.remove_suffix(1);
    }
}

std::optional<double> fraction(std::string_view word, bool unsigned_parts) {
    const auto slash = word.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view num = trim_unicode(word.substr(0, slash));
    const std::string_view den = trim_unicode(word.substr(slash + 1));
    if (unsigned_parts && (starts_with_sign(num) || starts_with_sign(den))) return std::nullopt;
    const auto n = parse_real(num);
    const auto d = parse_real(den);
    if (!n || !d || *d == 0.0) return std::nullopt;
    return *n / *d;
}

// Splits at runs of blanks; more than `limit` words gives none.
std::optional<std::vector<std::string_view>> words(std::string_view s, std::size_t limit) {
    std::vector<std::string_view> out;
    for (s = trim_unicode(s); !s.empty(); s = trim_unicode(s)) {
        std::size_t end = 0;
        while (end < s.size() && !ostrel::base::is_ascii_space(s[end])) ++end;
        if (out.size() == limit) return std::nullopt;
        out.push_back(s.substr(0, end));
        s.remove_prefix(end);
    }
    return out;
}

std::optional<double> inches(std::string_view text) {
    const auto ws = words(text, 2);
    if (!ws || ws->empty()) return std::nullopt;
    if (ws->size() == 1) {
        if (auto v = parse_real((*ws)[0])) return v;
        return fraction((*ws)[0], false);
    }
    const auto whole = parse_real((*ws)[0]);
    if (!whole || std::floor(*whole) != *whole) return std::nullopt;
    const auto part = fraction((*ws)[1], true);
    if (!part) return std::nullopt;
    return *whole + *part;
}

}  // namespace

namespace units {

std::optional<double> parse_distance(std::string_view text) {
    std::string_view t = trim_unicode(text);
    if (t.empty()) return std::nullopt;
    if (auto v = parse_real(t)) return finite(v);
    bool negative = false;
    if (t.front() == '-') {
        negative = true;
        t = trim_unicode(t.substr(1));
        if (starts_with_sign(t)) return std::nullopt;
    }
    double feet = 0.0;
    std::string_view inch_text;
    if (const auto mark = t.find('\''); mark != std::string_view::npos) {
        const auto f = plain(t.substr(0, mark));
        if (!f) return std::nullopt;
        feet = *f;
        std::string_view rest = trim_unicode(t.substr(mark + 1));
        while (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
        inch_text = drop_trailing_inch_marks(rest);
        if (inch_text.empty()) return finite(negative ? -feet * 12.0 : feet * 12.0);
    } else {
        inch_text = drop_trailing_inch_marks(t);
        if (inch_text.empty()) return std::nullopt;
    }
    const auto in = inches(inch_text);
    if (!in) return std::nullopt;
    const double v = feet * 12.0 + *in;
    return finite(negative ? -v : v);
}

std::optional<double> parse_dms(std::string_view text) {
    std::string_view t = trim_unicode(text);
    bool negative = false;
    if (!t.empty() && t.front() == '-') {
        negative = true;
        t = trim_unicode(t.substr(1));
    }
    const auto d_at = t.find_first_of("dD");
    const auto degrees = plain(t.substr(0, d_at));
    if (!degrees) return std::nullopt;
    double v = *degrees;
    if (d_at != std::string_view::npos) {
        const std::string_view rest = trim_unicode(t.substr(d_at + 1));
        const auto mark = rest.find('\'');
        const std::string_view min_text = trim_unicode(rest.substr(0, mark));
        const std::string_view sec_text =
            mark == std::string_view::npos ? std::string_view{} : drop_trailing_inch_marks(rest.substr(mark + 1));
        for (auto [part, scale] : {std::pair{min_text, 60.0}, std::pair{sec_text, 3600.0}}) {
            if (part.empty()) continue;
            const auto n = parse_real(part);
            if (!n || !(*n >= 0.0 && *n <= 60.0)) return std::nullopt;
            v += *n / scale;
        }
    }
    return finite(negative ? -v : v);
}

std::optional<ParsedAngle> parse_units(std::string_view text, std::int64_t style) {
    const std::string lowered = ostrel::base::to_ascii_lower(trim_unicode(text));
    const std::string_view t = lowered;
    if (t.empty()) return std::nullopt;
    auto relative = [](std::optional<double> rad) -> std::optional<ParsedAngle> {
        if (!rad || !std::isfinite(*rad)) return std::nullopt;
        return ParsedAngle{*rad, false};
    };
    if (t.back() == 'g') {
        const auto g = plain(t.substr(0, t.size() - 1));
        return relative(g ? std::optional(*g * GRAD) : std::nullopt);
    }
    if (t.back() == 'r') return relative(plain(t.substr(0, t.size() - 1)));
    if (t.size() == 1) {
        constexpr std::string_view compass = "enws";
        if (const auto at = compass.find(t.front()); at != std::string_view::npos)
            return ParsedAngle{static_cast<double>(at) * PI / 2.0, true};
    }
    if (t.size() > 1 && (t.front() == 'n' || t.front() == 's') && (t.back() == 'e' || t.back() == 'w')) {
        const auto b = parse_dms(t.substr(1, t.size() - 2));
        if (b && *b >= 0.0 && *b <= 90.0) {
            const bool north = t.front() == 'n', east = t.back() == 'e';
            const double deg = north ? (east ? 90.0 - *b : 90.0 + *b) : (east ? 270.0 + *b : 270.0 - *b);
            return ParsedAngle{deg * DEGREE, true};
        }
    }
    if (const auto v = parse_real(t)) {
        const double scale = style == GRADS ? GRAD : style == RADIANS ? 1.0 : DEGREE;
        return relative(*v * scale);
    }
    const auto dms = parse_dms(t);
    return relative(dms ? std::optional(*dms * DEGREE) : std::nullopt);
}

}  // namespace units

AngleSettings AngleSettings::from_header(const doc::Header& header) {
    AngleSettings s;
    if (const doc::HVal* u = header.get("AUNITS")) s.units = u->as_i64().value_or(0);
    if (const doc::HVal* b = header.get("ANGBASE")) {
        double v = 0.0;
        if (const auto* i = b->get_int()) v = static_cast<double>(*i);
        if (const auto* r = b->get_real()) v = *r;
        if (const auto* str = b->get_str()) v = plain(*str).value_or(0.0);
        s.base = std::isfinite(v) ? v : 0.0;
    }
    if (const doc::HVal* d = header.get("ANGDIR")) s.clockwise = d->as_i64().value_or(0) != 0;
    return s;
}

std::optional<double> AngleSettings::direction(std::string_view text) const {
    const std::string_view t = trim_unicode(text);
    std::optional<double> world;
    if (t.starts_with("<<<")) {
        if (const auto a = units::parse_units(t.substr(3), units)) world = a->radians + rotation;
    } else if (t.starts_with("<<")) {
        const auto a = units::parse_units(t.substr(2), units::DEGREES);
        if (a && !a->absolute) world = a->radians + rotation;
    } else if (const auto a = units::parse_units(t, units)) {
        world = (clockwise ? -a->radians : a->radians) + base + rotation;
    }
    return finite(world);
}

}  // namespace quorvane::engine
