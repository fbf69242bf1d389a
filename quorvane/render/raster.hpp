// PNG output of display lists on the CPU: a view maps drawing units onto a pixmap, the
// rasteriser paints every primitive of a list in order (strokes with their widths,
// hairlines batched into one path per run, fills, masks, points, infinite lines, clipped
// images), and the encoder turns the premultiplied pixmap into straight-alpha PNG bytes.
// Serves the PNG export and plot, previews and the automation interface's render
// request. Nothing here reports an error: what cannot be drawn is skipped, and a size
// out of range or an encoder failure gives no result.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/geom/vec.hpp"
#include "quorvane/render/display.hpp"

namespace quorvane::render::raster {

// The largest side, in pixels, a pixmap may have.
inline constexpr std::uint32_t MAX_SIDE = 16384;

struct View {
    geom::Vec2 centre;
    double scale = 1.0;  // pixels per drawing unit
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // Shows the rectangle in the given size with a relative margin; an invalid
    // rectangle gives centre (0, 0) and scale 1.
    static View fit(geom::Vec2 min, geom::Vec2 max, std::uint32_t width, std::uint32_t height, double margin);
    // A window of the drawing; a missing side follows the window's aspect, and each
    // side is kept within 16..8192 pixels.
    static View of_window(geom::Vec2 min, geom::Vec2 max, std::optional<std::uint32_t> width,
                          std::optional<std::uint32_t> height);
};

struct RasterOptions {
    float line_px = 1.0f;    // hairlines, infinite lines and the least width of any stroke
    float px_per_mm = 0.0f;  // 0: primitive widths are ignored
    std::array<std::uint8_t, 3> background{255, 255, 255};
    bool anti_alias = true;
};

// Premultiplied RGBA, 8 bits a channel, rows from the top.
struct Pixmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<Pixmap> render(const DisplayList& list, const View& view, const RasterOptions& options);
std::optional<std::string> encode_png(const Pixmap& pixmap);
std::optional<std::string> render_png(const DisplayList& list, const View& view, const RasterOptions& options);

// Paints every pixel outside the rectangle (pixel coordinates) opaque white.
void blank_outside_pixels(Pixmap& pixmap, double x0, double y0, double x1, double y1);

}  // namespace quorvane::render::raster
