#include "ostrel/ui/docking/targets.hpp"

#include <limits>

namespace ostrel::ui::docking::targets {

namespace {

constexpr float LIMIT = 1'000'000.0F;

bool finite_point(Pt p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// The body below the top band, or none when the pointer or the band rule it out;
// `center` is set when the rule says the middle without measuring sides.
struct Body {
    float top = 0.0F;
    bool center = false;
};

std::optional<Body> body_below(const Edges& r, float band, Pt p) {
    if (!usable(r) || !finite_point(p) || !contains(r, p) || !std::isfinite(band) || band < 0.0F) return std::nullopt;
    const float top = r[1] + std::fmin(band, r[3] - r[1]);
    if (!std::isfinite(top) || p[1] < top) return Body{top, true};
    const float h = r[3] - top;
    if (!(h > 0.0F) || h > LIMIT) return Body{top, true};
    return Body{top, false};
}

constexpr std::array<Zone, 4> SIDES{Zone::Left, Zone::Right, Zone::Top, Zone::Bottom};

}  // namespace

bool usable(const Edges& r) {
    for (float v : r)
        if (!std::isfinite(v)) return false;
    const float w = r[2] - r[0];
    const float h = r[3] - r[1];
    return w > 0.0F && h > 0.0F && w <= LIMIT && h <= LIMIT;
}

bool contains(const Edges& r, Pt p) { return r[0] <= p[0] && p[0] <= r[2] && r[1] <= p[1] && p[1] <= r[3]; }

Edges empty_rect() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, -inf, -inf};
}

std::optional<Zone> drop_zone(const Edges& r, float band, float depth, Pt p) {
    auto body = body_below(r, band, p);
    if (!body) return std::nullopt;
    if (body->center) return Zone::Center;
    const float d = std::fmin(std::fmax(depth, 0.0F), std::fmin(r[2] - r[0], r[3] - body->top) / 4.0F);
    if (!(d > 0.0F)) return Zone::Center;
    const std::array<float, 4> dist{p[0] - r[0], r[2] - p[0], p[1] - body->top, r[3] - p[1]};
    std::size_t best = 0;
    for (std::size_t i = 1; i < 4; ++i)
        if (dist[i] / d < dist[best] / d) best = i;
    return dist[best] / d <= 1.0F ? SIDES[best] : Zone::Center;
}

std::optional<Zone> body_zone_on(const Edges& r, bool joinable, const Sides& sides, float band, float fraction, Pt p) {
    auto body = body_below(r, band, p);
    if (!body) return std::nullopt;
    if (body->center || !(fraction > 0.0F)) return Zone::Center;
    const float w = r[2] - r[0];
    const float h = r[3] - body->top;
    const std::array<float, 4> ratio{(p[0] - r[0]) / w, (r[2] - p[0]) / w, (p[1] - body->top) / h, (r[3] - p[1]) / h};
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!joinable && !sides[i]) continue;
        if (!best || ratio[i] < ratio[*best]) best = i;
    }
    if (!best) return std::nullopt;
    if (!joinable) return SIDES[*best];
    return ratio[*best] <= std::fmin(fraction, 0.5F) ? SIDES[*best] : Zone::Center;
}

std::optional<Edges> zone_rect(const Edges& r, Zone z) {
    if (!usable(r)) return std::nullopt;
    const float mx = (r[0] + r[2]) / 2.0F;
    const float my = (r[1] + r[3]) / 2.0F;
    switch (z) {
    case Zone::Center: return r;
    case Zone::Left: return Edges{r[0], r[1], mx, r[3]};
    case Zone::Right: return Edges{mx, r[1], r[2], r[3]};
    case Zone::Top: return Edges{r[0], r[1], r[2], my};
    case Zone::Bottom: return Edges{r[0], my, r[2], r[3]};
    }
    return std::nullopt;
}

std::optional<Edges> edge_line(const Edges& r, Zone z, float thickness) {
    if (!usable(r) || z == Zone::Center) return std::nullopt;
    const bool across_x = z == Zone::Left || z == Zone::Right;
    const float t = std::fmin(std::fmax(std::isfinite(thickness) ? thickness : 1.0F, 1.0F), across_x ? r[2] - r[0] : r[3] - r[1]);
    switch (z) {
    case Zone::Left: return Edges{r[0], r[1], r[0] + t, r[3]};
    case Zone::Right: return Edges{r[2] - t, r[1], r[2], r[3]};
    case Zone::Top: return Edges{r[0], r[1], r[2], r[1] + t};
    case Zone::Bottom: return Edges{r[0], r[3] - t, r[2], r[3]};
    case Zone::Center: break;
    }
    return std::nullopt;
}

std::optional<std::array<Pt, 4>> zone_shape(const Edges& r, Zone z, float band, float inset) {
    if (!usable(r) || !std::isfinite(band) || band < 0.0F) return std::nullopt;
    const Edges body{r[0], r[1] + std::fmin(band, r[3] - r[1]), r[2], r[3]};
    if (!usable(body)) return std::nullopt;
    const float d = std::fmin(std::fmax(std::isfinite(inset) ? inset : 0.0F, 0.0F),
                              std::fmin(body[2] - body[0], body[3] - body[1]) / 4.0F);
    const Edges in{body[0] + d, body[1] + d, body[2] - d, body[3] - d};
    if (z == Zone::Center) return std::array<Pt, 4>{Pt{in[0], in[1]}, Pt{in[2], in[1]}, Pt{in[2], in[3]}, Pt{in[0], in[3]}};
    if (!(d > 0.0F)) return std::nullopt;
    switch (z) {
    case Zone::Left: return std::array<Pt, 4>{Pt{body[0], body[1]}, Pt{in[0], in[1]}, Pt{in[0], in[3]}, Pt{body[0], body[3]}};
    case Zone::Right: return std::array<Pt, 4>{Pt{in[2], in[1]}, Pt{body[2], body[1]}, Pt{body[2], body[3]}, Pt{in[2], in[3]}};
    case Zone::Top: return std::array<Pt, 4>{Pt{body[0], body[1]}, Pt{body[2], body[1]}, Pt{in[2], in[1]}, Pt{in[0], in[1]}};
    case Zone::Bottom: return std::array<Pt, 4>{Pt{in[0], in[3]}, Pt{in[2], in[3]}, Pt{body[2], body[3]}, Pt{body[0], body[3]}};
    case Zone::Center: break;
    }
    return std::nullopt;
}

Edges insertion_line(const Edges& s, float x) {
    const float w = std::fmin(s[2] - s[0], 2.0F);
    const float left = std::fmin(std::fmax(x - w / 2.0F, s[0]), std::fmax(s[2] - w, s[0]));
    return {left, s[1], std::fmin(left + w, s[2]), s[3]};
}

}  // namespace ostrel::ui::docking::targets
