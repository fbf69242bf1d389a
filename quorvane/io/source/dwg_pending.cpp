#include "quorvane/io/source/dwg_pending.hpp"

namespace quorvane::io::source {

std::expected<DwgText, std::string> dwg_decode(std::span<const std::byte>) {
    return std::unexpected(std::string(
        "Opening DWG files is not available yet in Quorvane; save the drawing as DXF in the program that made it "
        "and open the DXF file."));
}

std::expected<std::string, std::string> dwg_encode(std::string_view, std::string_view, const std::string*) {
    return std::unexpected(std::string("Saving as DWG is not available yet in Quorvane; save the drawing as DXF."));
}

}  // namespace quorvane::io::source
