// Geometry cut to a frame around the pixmap before it reaches the rasteriser. Cairo
// holds path coordinates as 24.8 fixed-point numbers, so a point more than about eight
// million pixels away would wrap around and draw a wrong line across the picture; a
// long line seen closely, or a fill reaching far outside the view, is therefore cut to
// what can show first.
#pragma once

#include <cairo.h>

#include <span>
#include <vector>

#include "quorvane/geom/vec.hpp"

namespace quorvane::render::raster {

// An axis-aligned frame in pixels.
struct Guard {
    double x0, y0, x1, y1;

    // The pixmap of width x height grown by `margin` on every side.
    static Guard around(double width, double height, double margin) {
        return {-margin, -margin, width + margin, height + margin};
    }
};

// The part of segment a-b inside the frame; false when nothing of it is.
bool clip_segment(geom::Vec2& a, geom::Vec2& b, const Guard& g);

// Appends the polyline's parts inside the frame as open subpaths; the number appended.
std::size_t add_polyline(cairo_t* cr, std::span<const geom::Vec2> pts, const Guard& g);

// The polygon cut to the frame (Sutherland-Hodgman); the same area under either fill rule.
std::vector<geom::Vec2> clip_polygon(std::span<const geom::Vec2> poly, const Guard& g);

// Appends the polygon cut to the frame as one closed subpath; false when nothing is left.
bool add_polygon(cairo_t* cr, std::span<const geom::Vec2> poly, const Guard& g);

}  // namespace quorvane::render::raster
