// The clippers against an axis-aligned rectangle, and the run assembly that
// every polyline clipper shares.
#include <algorithm>
#include <cmath>

#include "quorvane/render/clip.hpp"
#include "quorvane/render/clip_runs.hpp"

namespace quorvane::render::clip {

namespace {

using geom::Vec2;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// One axis of the Liang–Barsky clip; false when the range becomes empty.
bool clip_axis(double p, double d, double lo, double hi, double& t0, double& t1) {
    if (d == 0.0) return !(p < lo || p > hi);
    const double enter = ((d > 0.0 ? lo : hi) - p) / d, leave = ((d > 0.0 ? hi : lo) - p) / d;
    if (enter > t1) return false;
    t0 = std::max(t0, enter);
    if (leave < t0) return false;
    t1 = std::min(t1, leave);
    return true;
}

// One Sutherland–Hodgman pass against x (axis 0) or y (axis 1) ≥ or ≤ bound.
std::vector<Vec2> pass(const std::vector<Vec2>& in, int axis, double bound, bool keep_above) {
    const auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
    const auto inside = [&](Vec2 p) { return keep_above ? coord(p) >= bound : coord(p) <= bound; };
    const auto cross = [&](Vec2 u, Vec2 v) {
        double s = (bound - coord(u)) / (coord(v) - coord(u));
        s = std::isfinite(s) ? std::clamp(s, 0.0, 1.0) : 0.0;
        return u + (v - u) * s;
    };
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vec2 u = in[i], v = in[(i + 1) % in.size()];
        const bool iu = inside(u), iv = inside(v);
        if (iu && iv) out.push_back(v);
        else if (iu) out.push_back(cross(u, v));
        else if (iv) out.insert(out.end(), {cross(u, v), v});
    }
    return out;
}

}  // namespace

void RunAssembly::piece(Vec2 a, Vec2 b) {
    if (!current_.empty() && std::hypot(current_.back().x - a.x, current_.back().y - a.y) <= 1e-12) {
        current_.push_back(b);
        return;
    }
    close();
    current_ = {a, b};
}

void RunAssembly::close() {
    if (current_.size() >= 2) runs_.push_back(std::move(current_));
    current_.clear();
}

std::vector<Run> RunAssembly::finish() {
    close();
    return std::move(runs_);
}

std::optional<std::pair<double, double>> clip_params(const geom::Bounds2& rect, Vec2 p, Vec2 d, double t0, double t1) {
    if (!clip_axis(p.x, d.x, rect.min.x, rect.max.x, t0, t1)) return std::nullopt;
    if (!clip_axis(p.y, d.y, rect.min.y, rect.max.y, t0, t1)) return std::nullopt;
    if (!std::isfinite(t0) || !std::isfinite(t1) || t0 > t1) return std::nullopt;
    return std::pair{t0, t1};
}

std::vector<Run> clip_polyline(std::span<const Vec2> pts, const geom::Bounds2& rect) {
    if (rect.is_empty()) return {};
    if (std::all_of(pts.begin(), pts.end(), [&](Vec2 p) { return rect.contains(p); })) {
        if (pts.size() < 2) return {};
        return {Run(pts.begin(), pts.end())};
    }
    RunAssembly runs;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        const auto t = finite(a) && finite(b) ? clip_params(rect, a, b - a, 0.0, 1.0) : std::nullopt;
        if (!t) {
            runs.close();
            continue;
        }
        const Vec2 end = a + (b - a) * t->second;
        runs.piece(a + (b - a) * t->first, end);
        if (std::hypot(end.x - b.x, end.y - b.y) > 1e-12) runs.close();
    }
    return runs.finish();
}

std::vector<Vec2> clip_polygon(std::span<const Vec2> pts, const geom::Bounds2& rect) {
    if (rect.is_empty()) return {};
    std::vector<Vec2> poly(pts.begin(), pts.end());
    poly = pass(poly, 0, rect.min.x, true);
    if (!poly.empty()) poly = pass(poly, 0, rect.max.x, false);
    if (!poly.empty()) poly = pass(poly, 1, rect.min.y, true);
    if (!poly.empty()) poly = pass(poly, 1, rect.max.y, false);
    return poly;
}

std::vector<Vec2> clip_triangles(std::span<const Vec2> tris, const geom::Bounds2& rect) {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i + 3 <= tris.size(); i += 3) {
        const auto tri = tris.subspan(i, 3);
        if (rect.contains(tri[0]) && rect.contains(tri[1]) && rect.contains(tri[2])) {
            out.insert(out.end(), tri.begin(), tri.end());
            continue;
        }
        const std::vector<Vec2> q = clip_polygon(tri, rect);
        for (std::size_t k = 1; k + 1 < q.size(); ++k) out.insert(out.end(), {q[0], q[k], q[k + 1]});
    }
    return out;
}

std::optional<std::pair<Vec2, Vec2>> clip_infinite(const geom::Bounds2& rect, bool ray, Vec2 p, Vec2 d) {
    if (rect.is_empty() || !finite(p) || !finite(d) || (d.x == 0.0 && d.y == 0.0)) return std::nullopt;
    const Vec2 c = rect.center();
    const double t = 2.0 * (rect.width() + rect.height() + std::hypot(p.x - c.x, p.y - c.y)) /
                     std::max(std::hypot(d.x, d.y), 1e-300);
    const auto s = clip_params(rect, p, d, ray ? 0.0 : -t, t);
    if (!s) return std::nullopt;
    return std::pair{p + d * s->first, p + d * s->second};
}

}  // namespace quorvane::render::clip
