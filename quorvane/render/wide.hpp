// Wide lightweight polylines with a dashed linetype. The pattern is laid
// along the arc length of the centre line; each dash becomes a strip of
// quads that follows the polyline's tapering widths, each dot a line across
// the width. The dash centre lines ("spines") come along so the canvas can
// outline dashes that are thinner than a pixel.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "quorvane/doc/entities/lwpolyline.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/linetype_dash.hpp"

namespace quorvane::render::wide {

// Triangle points one `dashed` may make before it returns what it has.
inline constexpr std::size_t MAX_TRIANGLE_POINTS = 6'000'000;

// One station along a wide polyline.
struct Sample {
    geom::Vec2 point;
    geom::Vec2 dir;  // unit direction of travel, (0, 0) when undefined
    double half_width = 0.0;
    double s = 0.0;  // arc length from the start of its run
};

struct WideDashes {
    std::vector<geom::Vec2> triangles;
    std::vector<linetype::Piece> dots;
    std::vector<linetype::Piece> spines;
    // The triangle cap cut the result short.
    bool truncated = false;
};

// The station at arc length s, interpolated between samples.
std::optional<Sample> at(std::span<const Sample> samples, double s);

WideDashes dashed(const doc::LwPolyline& polyline, const doc::Linetype& linetype, double tolerance, double scale,
                  double min_length);

}  // namespace quorvane::render::wide
