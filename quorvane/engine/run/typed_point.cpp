#include "quorvane/engine/run/typed_point.hpp"

#include <cmath>
#include <numbers>

#include "ostrel/base/number_grammar.hpp"

namespace quorvane::engine::typed {
namespace {

std::optional<double> finite_real(std::string_view s) {
    const auto v = ostrel::base::parse_real_trimmed(s);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<double> distance(std::string_view text) { return finite_real(text); }

std::optional<geom::Vec2> point(std::string_view text, geom::Vec2 last) {
    const bool relative = text.starts_with('@');
    if (relative) text.remove_prefix(1);
    if (relative && text.empty()) return last;
    if (const auto lt = text.find('<'); relative && lt != std::string_view::npos) {
        const auto d = finite_real(text.substr(0, lt));
        const auto a = finite_real(text.substr(lt + 1));
        if (!d || !a) return std::nullopt;
        const double rad = *a * std::numbers::pi / 180.0;
        return geom::Vec2{last.x + *d * std::cos(rad), last.y + *d * std::sin(rad)};
    }
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(comma + 1);
    if (const auto second = rest.find(','); second != std::string_view::npos) {
        if (!finite_real(rest.substr(second + 1))) return std::nullopt;
        rest = rest.substr(0, second);
    }
    const auto x = finite_real(text.substr(0, comma));
    const auto y = finite_real(rest);
    if (!x || !y) return std::nullopt;
    geom::Vec2 p{*x, *y};
    if (relative) p = geom::Vec2{p.x + last.x, p.y + last.y};
    return p;
}

}  // namespace quorvane::engine::typed
