#include "quorvane/exporter/raster_pending.hpp"

namespace quorvane::exporter::raster {

namespace {

io::IoError unavailable() { return io::IoError{"PNG output is not available yet in Quorvane; export as PDF or SVG."}; }

}  // namespace

std::expected<Output, io::IoError> png_of_space(const doc::Drawing&, const doc::Space&, std::uint32_t, std::uint32_t,
                                                const std::optional<geom::Bounds2>&) {
    return std::unexpected(unavailable());
}

std::expected<Output, io::IoError> png_plot(const doc::Drawing&, const doc::Space&, const nlohmann::json&) {
    return std::unexpected(unavailable());
}

}  // namespace quorvane::exporter::raster
