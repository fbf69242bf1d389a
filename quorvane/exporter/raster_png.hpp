// PNG output of the exporters and the plotter: a space's display list
// rasterised either fitted into a fixed pixel size (the export by extension,
// on the canvas's dark background) or laid out on its sheet at a resolution
// (the plot, on white paper, everything outside the printable area cleared).
// A plot too large for the pixel budget is drawn at a lower resolution
// rather than refused.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/output.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter::raster {

std::expected<Output, io::IoError> png_of_space(const doc::Drawing& drawing, const doc::Space& space, std::uint32_t width,
                                                std::uint32_t height, const std::optional<geom::Bounds2>& window);

std::expected<Output, io::IoError> png_plot(const doc::Drawing& drawing, const doc::Space& space,
                                            const nlohmann::json& request);

}  // namespace quorvane::exporter::raster
