// SVG and gzip-compressed SVG import: the bytes of a file become a new metric
// drawing with everything in model space, in millimetres, y up. Inkscape layer
// groups become layers; rectangles, polygons, lines, circles, ellipses and
// paths become polylines (with bulges for circular arcs), splines, lines,
// circles and ellipses. What the import leaves out (texts, images, copies,
// style sheets, rounded corners, shapes too large to represent) is counted in
// the drawing's warnings.
#pragma once

#include <cstddef>
#include <expected>
#include <span>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::io::svg_read {

// The largest document a compressed file may inflate to.
inline constexpr std::size_t MAX_INFLATED = 64u << 20;

std::expected<doc::Drawing, IoError> read(std::span<const std::byte> bytes);

}  // namespace quorvane::io::svg_read
