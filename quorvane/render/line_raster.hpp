// The canvas's stand-in drawing: model-space lines, circles and arcs as polylines and a
// fitted view that maps them to window pixels. It serves the canvas until it draws
// display lists; pictures of drawings come from the rasteriser (raster.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::render {

// World to pixels: the world point `center` lands in the middle of the image, y up.
struct RasterView {
    geom::Vec2 center;
    double scale = 1.0;  // pixels per drawing unit
    std::uint32_t width = 0, height = 0;

    // Centred on the box, scaled to (1 - margin) of the tighter side; scale 1 when
    // that is not a positive finite number.
    static RasterView fit(const geom::Bounds2& box, std::uint32_t width, std::uint32_t height, double margin);
    geom::Vec2 to_pixel(geom::Vec2 world) const;
};

// The strokes of model space, each a polyline in world coordinates.
std::vector<std::vector<geom::Vec2>> model_strokes(const doc::Drawing& d);

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

}  // namespace quorvane::render
