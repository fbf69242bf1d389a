// Clip regions and the rectangle clippers. A region is built once from a
// boundary polygon (a viewport's outline, a block reference's clip boundary)
// and then read by any number of threads: a cleaned polygon, a 64-band edge
// index for the inside test and the crossings, and its even-odd
// triangulation for clipping filled triangles. An inverted reference clip
// keeps the outside, hence the "outside" clippers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::clip {

// Boundaries are decimated to at most this many points before anything else.
inline constexpr std::size_t MAX_BOUNDARY_POINTS = 4096;
inline constexpr std::size_t MAX_CLIP_OUTPUT_POINTS = 6'000'000;

using Run = std::vector<geom::Vec2>;

class PolyClip {
public:
    // None when the cleaned boundary encloses nothing (see clean_polygon).
    static std::optional<PolyClip> make(std::span<const geom::Vec2> boundary);

    bool contains(geom::Vec2 p) const;
    // Ascending parameters in (0, 1) where the segment a→b crosses the boundary.
    std::vector<double> crossings(geom::Vec2 a, geom::Vec2 b) const;
    std::vector<Run> clip_polyline(std::span<const geom::Vec2> pts) const;
    std::vector<Run> clip_polyline_outside(std::span<const geom::Vec2> pts) const;
    // Exactly the parts inside; stops once the output passes MAX_CLIP_OUTPUT_POINTS.
    std::vector<geom::Vec2> clip_triangles(std::span<const geom::Vec2> tris) const;
    // Every triangle that is not wholly inside, unchanged.
    std::vector<geom::Vec2> clip_triangles_outside(std::span<const geom::Vec2> tris) const;
    std::vector<Run> clip_infinite_outside(bool ray, geom::Vec2 p, geom::Vec2 d) const;

    const std::vector<geom::Vec2>& points() const { return points_; }
    const geom::Bounds2& bounds() const { return bounds_; }

private:
    struct Tri {
        std::array<geom::Vec2, 3> p;
        geom::Bounds2 box;
    };
    PolyClip() = default;
    std::size_t band(double y) const;
    bool wholly_inside(geom::Vec2 a, geom::Vec2 b, geom::Vec2 c) const;
    std::vector<Run> clip_runs(std::span<const geom::Vec2> pts, bool inside) const;

    std::vector<geom::Vec2> points_;
    std::array<std::vector<std::uint32_t>, 64> bands_;
    std::vector<Tri> triangles_;
    geom::Bounds2 bounds_;
    double band_height_ = 0.0;
};

// The polygon with unusable points removed: at most 4096 points considered,
// non-finite and repeated points skipped, the closing repeat dropped. None
// when fewer than 3 points remain or the box or the area is degenerate.
std::optional<std::vector<geom::Vec2>> clean_polygon(std::span<const geom::Vec2> points);
// The cleaned boundary of a circle, full ellipse, closed polyline or closed spline.
std::optional<std::vector<geom::Vec2>> boundary_polygon(const doc::EntityKind& kind);

// The sub-range of [t0, t1] for which p + t·d lies in the closed rect.
std::optional<std::pair<double, double>> clip_params(const geom::Bounds2& rect, geom::Vec2 p, geom::Vec2 d, double t0,
                                                     double t1);
std::vector<Run> clip_polyline(std::span<const geom::Vec2> pts, const geom::Bounds2& rect);
std::vector<geom::Vec2> clip_polygon(std::span<const geom::Vec2> pts, const geom::Bounds2& rect);
std::vector<geom::Vec2> clip_triangles(std::span<const geom::Vec2> tris, const geom::Bounds2& rect);
std::optional<std::pair<geom::Vec2, geom::Vec2>> clip_infinite(const geom::Bounds2& rect, bool ray, geom::Vec2 p,
                                                               geom::Vec2 d);

}  // namespace quorvane::render::clip
