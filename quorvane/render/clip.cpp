#include "quorvane/render/clip.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

#include "quorvane/render/clip_runs.hpp"
#include "quorvane/render/fill.hpp"

namespace quorvane::render::clip {

namespace {

using geom::Vec2;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool boxes_meet(const geom::Bounds2& a, const geom::Bounds2& b) {
    return a.max.x >= b.min.x && a.min.x <= b.max.x && a.max.y >= b.min.y && a.min.y <= b.max.y;
}

// Clips the triangle by the three half-planes of (A, B, C), appending the fan.
void clip_to_triangle(std::span<const Vec2> tri, const std::array<Vec2, 3>& t, std::vector<Vec2>& out) {
    const bool ccw = cross(t[1] - t[0], t[2] - t[0]) >= 0.0;
    const std::array<std::pair<Vec2, Vec2>, 3> edges =
        ccw ? std::array{std::pair{t[0], t[1]}, std::pair{t[1], t[2]}, std::pair{t[2], t[0]}}
            : std::array{std::pair{t[1], t[0]}, std::pair{t[2], t[1]}, std::pair{t[0], t[2]}};
    std::vector<Vec2> poly(tri.begin(), tri.end());
    for (const auto& [p, q] : edges) {
        const auto side = [&](Vec2 x) { return (x.y - p.y) * (q.x - p.x) - (x.x - p.x) * (q.y - p.y); };
        std::vector<Vec2> next;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 u = poly[i], v = poly[(i + 1) % poly.size()];
            const double su = side(u), sv = side(v);
            if (su >= 0.0) next.push_back(u);
            if ((su >= 0.0) != (sv >= 0.0)) {
                const double s = su / (su - sv);
                if (std::isfinite(s)) next.push_back(u + (v - u) * s);
            }
        }
        poly = std::move(next);
        if (poly.size() < 3) return;
    }
    for (std::size_t k = 1; k + 1 < poly.size(); ++k) out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
}

}  // namespace

std::optional<PolyClip> PolyClip::make(std::span<const Vec2> boundary) {
    auto cleaned = clean_polygon(boundary);
    if (!cleaned) return std::nullopt;
    PolyClip c;
    c.points_ = std::move(*cleaned);
    c.bounds_ = geom::Bounds2::from_points(c.points_);
    c.band_height_ = c.bounds_.height() / 64.0;
    const std::size_t n = c.points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double y0 = c.points_[i].y, y1 = c.points_[(i + 1) % n].y;
        for (std::size_t b = c.band(std::min(y0, y1)); b <= c.band(std::max(y0, y1)); ++b)
            c.bands_[b].push_back(static_cast<std::uint32_t>(i));
    }
    const auto tris = fill::triangulate_evenodd({c.points_}).triangles;
    for (std::size_t i = 0; i + 3 <= tris.size(); i += 3) {
        const Tri t{{tris[i], tris[i + 1], tris[i + 2]}, geom::Bounds2::from_points({tris[i], tris[i + 1], tris[i + 2]})};
        if (t.box.width() > 0.0 && t.box.height() > 0.0) c.triangles_.push_back(t);
    }
    return c;
}

std::size_t PolyClip::band(double y) const {
    const double t = (y - bounds_.min.y) / band_height_;
    if (!std::isfinite(t) || !(t > 0.0)) return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(std::floor(std::min(t, 64.0))), 63);
}

bool PolyClip::contains(Vec2 p) const {
    if (!finite(p) || !bounds_.contains(p)) return false;
    const std::size_t n = points_.size();
    bool odd = false;
    for (std::uint32_t i : bands_[band(p.y)]) {
        if (i >= n) continue;
        const Vec2 a = points_[i], b = points_[(i + 1) % n];
        if ((a.y > p.y) == (b.y > p.y)) continue;
        if (a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) > p.x) odd = !odd;
    }
    return odd;
}

std::vector<double> PolyClip::crossings(Vec2 a, Vec2 b) const {
    const Vec2 d = b - a;
    const std::size_t n = points_.size();
    std::vector<double> ts;
    for (std::size_t k = band(std::min(a.y, b.y)); k <= band(std::max(a.y, b.y)); ++k) {
        for (std::uint32_t i : bands_[k]) {
            if (i >= n) continue;
            const Vec2 q = points_[i], e = points_[(i + 1) % n] - q;
            const double den = d.x * e.y - d.y * e.x;
            if (std::abs(den) < 1e-300) continue;
            const double t = ((q.x - a.x) * e.y - (q.y - a.y) * e.x) / den;
            const double u = ((q.x - a.x) * d.y - (q.y - a.y) * d.x) / den;
            if (t > 0.0 && t < 1.0 && u >= -1e-12 && u <= 1.000000000001) ts.push_back(t);
        }
    }
    std::sort(ts.begin(), ts.end(), [](double x, double y) { return std::strong_order(x, y) < 0; });
    std::vector<double> out;
    for (double t : ts) {
        if (out.empty() || !(std::abs(t - out.back()) <= 1e-12)) out.push_back(t);
    }
    return out;
}

std::vector<Run> PolyClip::clip_runs(std::span<const Vec2> pts, bool inside) const {
    if (pts.size() < 2) return {};
    RunAssembly runs;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        bool any = false;
        if (finite(a) && finite(b)) {
            if (!clip_params(bounds_, a, b - a, 0.0, 1.0)) {
                if (!inside) runs.piece(a, b), any = true;
            } else {
                std::vector<double> br{0.0};
                for (double t : crossings(a, b)) br.push_back(t);
                br.push_back(1.0);
                for (std::size_t k = 0; k + 1 < br.size(); ++k) {
                    const double s = br[k], t = br[k + 1];
                    if (!(t - s > 1e-12)) continue;
                    if (contains(a + (b - a) * ((s + t) / 2.0)) != inside) continue;
                    runs.piece(a + (b - a) * s, a + (b - a) * t);
                    any = true;
                }
            }
        }
        if (!any) runs.close();
    }
    return runs.finish();
}

std::vector<Run> PolyClip::clip_polyline(std::span<const Vec2> pts) const { return clip_runs(pts, true); }
std::vector<Run> PolyClip::clip_polyline_outside(std::span<const Vec2> pts) const { return clip_runs(pts, false); }

std::vector<Run> PolyClip::clip_infinite_outside(bool ray, Vec2 p, Vec2 d) const {
    const double len = std::hypot(d.x, d.y);
    if (!finite(p) || !finite(d) || len < 1e-300) return {};
    const Vec2 u = d / len, c = bounds_.center();
    const double r = 4.0 * (std::hypot(p.x - c.x, p.y - c.y) + bounds_.width() + bounds_.height()) + 1'000'000.0;
    const std::array<Vec2, 2> seg{ray ? p : p - u * r, p + u * r};
    return clip_polyline_outside(seg);
}

bool PolyClip::wholly_inside(Vec2 a, Vec2 b, Vec2 c) const {
    return contains(a) && contains(b) && contains(c) && crossings(a, b).empty() && crossings(b, c).empty() &&
           crossings(c, a).empty();
}

std::vector<Vec2> PolyClip::clip_triangles(std::span<const Vec2> tris) const {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i + 3 <= tris.size(); i += 3) {
        const auto tri = tris.subspan(i, 3);
        const geom::Bounds2 tb = geom::Bounds2::from_points(tri);
        if (tb.is_empty() || !boxes_meet(tb, bounds_)) continue;
        if (wholly_inside(tri[0], tri[1], tri[2])) {
            out.insert(out.end(), tri.begin(), tri.end());
            continue;
        }
        for (const Tri& t : triangles_) {
            if (t.box.is_empty() || !boxes_meet(t.box, tb)) continue;
            clip_to_triangle(tri, t.p, out);
            if (out.size() > MAX_CLIP_OUTPUT_POINTS) return out;
        }
    }
    return out;
}

std::vector<Vec2> PolyClip::clip_triangles_outside(std::span<const Vec2> tris) const {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i + 3 <= tris.size(); i += 3) {
        const auto tri = tris.subspan(i, 3);
        if (!wholly_inside(tri[0], tri[1], tri[2])) out.insert(out.end(), tri.begin(), tri.end());
    }
    return out;
}

}  // namespace quorvane::render::clip
