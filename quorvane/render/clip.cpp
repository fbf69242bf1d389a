#include "quorvane/render/clip.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::render::clip {

std::optional<PolyClip> PolyClip::make(std::span<const geom::Vec2> boundary) {
    std::vector<geom::Vec2> pts;
    for (const geom::Vec2& p : boundary) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pts.empty() && pts.back().dist(p) <= 1e-12) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && pts.back().dist(pts.front()) <= 1e-12) pts.pop_back();
    if (pts.size() < 3) return std::nullopt;
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0, area2 = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const geom::Vec2& a = pts[i];
        const geom::Vec2& b = pts[(i + 1) % pts.size()];
        x0 = std::min(x0, a.x), x1 = std::max(x1, a.x), y0 = std::min(y0, a.y), y1 = std::max(y1, a.y);
        area2 += a.x * b.y - b.x * a.y;
    }
    if (!(x1 - x0 > 1e-12 && y1 - y0 > 1e-12 && std::abs(area2) / 2.0 > 1e-18)) return std::nullopt;
    return PolyClip{std::move(pts)};
}

}  // namespace quorvane::render::clip
