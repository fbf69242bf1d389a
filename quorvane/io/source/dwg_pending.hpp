// DWG files cross into and out of the program through a separate conversion
// worker that is not part of this build yet. Until it is, these stand where
// its two conversions will be called, so that opening or saving a DWG ends in
// a clear sentence instead of a crash or an empty file.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "quorvane/io/io_error.hpp"

namespace quorvane::io::source {

struct DwgText {
    std::string dxf;
    std::vector<std::string> notes;
};

// The DXF text of a DWG file and the worker's notes, or the worker's message.
std::expected<DwgText, std::string> dwg_decode(std::span<const std::byte> bytes);
// The DWG bytes of a DXF text in the target release, or the worker's message.
std::expected<std::string, std::string> dwg_encode(std::string_view dxf, std::string_view target_release,
                                                   const std::string* source_release);

}  // namespace quorvane::io::source
