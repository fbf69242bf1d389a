// PNG output of the exporters and the plotter. The renderer's rasteriser is
// being built separately; until it is joined here, PNG output is refused with
// a clear sentence instead of an empty or wrong picture.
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
