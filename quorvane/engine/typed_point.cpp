#include "quorvane/engine/typed_point.hpp"

#include <cmath>
#include <string>

#include "ostrel/base/white_space.hpp"

namespace quorvane::engine::prompt {
namespace {

using ostrel::base::trim_unicode;

// Removes a leading marker and the white space after it.
bool take_marker(std::string_view& t, char marker) {
    if (t.empty() || t.front() != marker) return false;
    t = trim_unicode(t.substr(1));
    return true;
}

// A direction after the first "<": a further "<" passes on as the "<<" or
// "<<<" bypass forms.
std::optional<double> direction_after(std::string_view after, const AngleSettings& angles) {
    after = trim_unicode(after);
    if (after.starts_with('<')) return angles.direction("<" + std::string(after));
    return angles.direction(after);
}

std::optional<PolarEntry> polar(std::string_view t, const AngleSettings& angles) {
    const auto lt = t.find('<');
    if (lt == std::string_view::npos) return std::nullopt;
    const auto distance = units::parse_distance(t.substr(0, lt));
    if (!distance) return std::nullopt;
    const auto direction = direction_after(t.substr(lt + 1), angles);
    if (!direction) return std::nullopt;
    return PolarEntry{*distance, *direction};
}

// Two or three comma-separated distances; a third (Z) must read but is not used.
std::optional<geom::Vec2> cartesian(std::string_view t) {
    double parts[3] = {0.0, 0.0, 0.0};
    std::size_t count = 0;
    for (std::size_t start = 0;; ++count) {
        const auto comma = t.find(',', start);
        if (count == 3) return std::nullopt;
        const auto v = units::parse_distance(t.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (!v) return std::nullopt;
        parts[count] = *v;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count == 0) return std::nullopt;
    return geom::Vec2{parts[0], parts[1]};
}

AngleSettings in_world(AngleSettings a) {
    a.rotation = 0.0;
    return a;
}

}  // namespace

std::optional<geom::Vec2> parse_point_in(std::string_view text, geom::Vec2 last, const AngleSettings& angles,
                                         const UcsFrame& frame) {
    std::string_view t = trim_unicode(text);
    if (t.empty()) return std::nullopt;
    bool world = take_marker(t, '*');
    if (world && t.empty()) return std::nullopt;
    bool relative = false;
    if (!take_marker(t, '#') && take_marker(t, '@')) {
        relative = true;
        if (t.empty()) return last;
        if (take_marker(t, '*')) {
            world = true;
            if (t.empty()) return last;
        }
    }
    const UcsFrame& reading = world ? UcsFrame::world() : frame;
    const geom::Vec2 origin = relative ? last : reading.origin.xy();
    std::optional<geom::Vec2> point;
    if (t.find('<') != std::string_view::npos) {
        if (const auto p = polar(t, world ? in_world(angles) : angles))
            point = origin + geom::Vec2{std::cos(p->direction), std::sin(p->direction)} * p->distance;
    } else if (const auto uv = cartesian(t)) {
        point = origin + reading.x_axis.xy() * uv->x + reading.y_axis.xy() * uv->y;
    }
    if (!point || !std::isfinite(point->x) || !std::isfinite(point->y)) return std::nullopt;
    return point;
}

std::optional<PolarEntry> parse_polar_text(std::string_view text, const AngleSettings& angles) {
    std::string_view t = trim_unicode(text);
    if (t.empty()) return std::nullopt;
    bool world = take_marker(t, '*');
    if (world && t.empty()) return std::nullopt;
    if (!take_marker(t, '@')) return std::nullopt;
    world = take_marker(t, '*') || world;
    const auto p = polar(t, world ? in_world(angles) : angles);
    if (!p || !std::isfinite(p->distance) || !std::isfinite(p->direction)) return std::nullopt;
    return p;
}

}  // namespace quorvane::engine::prompt
