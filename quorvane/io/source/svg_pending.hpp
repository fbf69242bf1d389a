// Where SVG and SVGZ files enter the program. The SVG importer is a separate
// piece of work; until it is joined here, an SVG file is refused with a clear
// sentence rather than tried as DXF.
#pragma once

#include <expected>
#include <span>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::io::source {

// The drawing of an SVG document (gzip-compressed when `compressed`).
std::expected<doc::Drawing, IoError> read_svg(std::span<const std::byte> bytes, bool compressed);

}  // namespace quorvane::io::source
