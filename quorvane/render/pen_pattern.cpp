#include <cmath>

#include "quorvane/render/pen.hpp"

namespace quorvane::render::pen {

namespace {

using geom::Vec2;

constexpr double R = 0.7071067811865476;

PenBand plain(Vec2 normal, double period, double width) { return {false, normal, {}, period, width, false}; }
PenBand grid(Vec2 normal, Vec2 second, double period, double width, bool alternate) {
    return {true, normal, second, period, width, alternate};
}

// Keeps the part of the polygon where x·n >= c (keep_above) or x·n <= c.
std::vector<Vec2> half_plane(const std::vector<Vec2>& poly, Vec2 n, double c, bool keep_above) {
    std::vector<Vec2> out;
    if (poly.empty()) return out;
    auto inside = [&](Vec2 p) { return keep_above ? p.dot(n) >= c : p.dot(n) <= c; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            const double da = a.dot(n) - c, db = b.dot(n) - c;
            out.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    return out;
}

std::vector<Vec2> band(const std::vector<Vec2>& poly, Vec2 n, double lo, double width) {
    return half_plane(half_plane(poly, n, lo, true), n, lo + width, false);
}

// Band indices from ⌊lo/period⌋ − 1 to ⌊hi/period⌋ over the triangle.
std::pair<double, double> index_range(const Vec2* t, Vec2 n, double period) {
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < 3; ++i) {
        lo = std::min(lo, t[i].dot(n));
        hi = std::max(hi, t[i].dot(n));
    }
    return {std::floor(lo / period) - 1.0, std::floor(hi / period)};
}

void fan_out(std::vector<Vec2>& out, const std::vector<Vec2>& poly) {
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) add_triangle(out, poly[0], poly[i], poly[i + 1]);
}

}  // namespace

std::vector<PenBand> bands(std::uint8_t fill, double e) {
    switch (fill) {
        case Checkerboard: return {grid({1, 0}, {0, 1}, e / 2, e / 2, true)};
        case Crosshatch: return {plain({0, 1}, e, e / 5), plain({1, 0}, e, e / 5)};
        case Diamonds: return {grid({R, R}, {R, -R}, 0.7 * e, 0.35 * e, false)};
        case HorizontalBars: return {plain({0, 1}, e, e / 3)};
        case SlantLeft: return {plain({R, R}, e, e / 3)};
        case SlantRight: return {plain({R, -R}, e, e / 3)};
        case SquareDots: return {grid({1, 0}, {0, 1}, e / 2, e / 5, false)};
        case VerticalBars: return {plain({1, 0}, e, e / 3)};
        default: return {};
    }
}

std::optional<std::vector<Vec2>> pattern(std::span<const Vec2> tris, std::uint8_t fill, std::uint64_t& budget,
                                         double unit) {
    if (!(std::isfinite(unit) && unit > 0.0)) return std::nullopt;
    const std::vector<PenBand> families = bands(fill, unit);
    std::vector<Vec2> out;
    for (std::size_t t = 0; t + 3 <= tris.size(); t += 3) {
        const Vec2* tri = &tris[t];
        if (!std::isfinite(tri[0].x + tri[0].y + tri[1].x + tri[1].y + tri[2].x + tri[2].y)) continue;
        const std::vector<Vec2> poly{tri[0], tri[1], tri[2]};
        for (const PenBand& f : families) {
            const auto [k0, k1] = index_range(tri, f.normal, f.period);
            const auto [j0, j1] = f.grid ? index_range(tri, f.second_normal, f.period) : std::pair{0.0, 0.0};
            const double cells = (k1 - k0 + 1.0) * (j1 - j0 + 1.0);
            if (!std::isfinite(cells) || cells > static_cast<double>(budget)) return std::nullopt;
            budget -= std::min(budget, static_cast<std::uint64_t>(cells));
            for (double k = k0; k <= k1; k += 1.0) {
                const std::vector<Vec2> strip = band(poly, f.normal, k * f.period, f.width);
                if (strip.size() < 3) continue;
                if (!f.grid) {
                    fan_out(out, strip);
                    continue;
                }
                for (double j = j0; j <= j1; j += 1.0) {
                    if (f.alternate && std::fmod(std::abs(k + j), 2.0) != 0.0) continue;
                    const std::vector<Vec2> cell = band(strip, f.second_normal, j * f.period, f.width);
                    if (cell.size() >= 3) fan_out(out, cell);
                }
            }
        }
    }
    return out;
}

}  // namespace quorvane::render::pen
