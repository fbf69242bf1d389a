// The DXF text that the DWG bridge makes carries the start and end
// parameters of elliptic hatch boundary edges in radians, where the DXF
// reader reads degrees. This step converts those values on the text itself,
// line by line, before the text is read; every other line passes through
// byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::io::orvi_dwg_hatch {

// The converted text, or none when nothing needed converting (the caller then
// reads the text it has).
std::optional<std::string> degrees(std::string_view text);

}  // namespace quorvane::io::orvi_dwg_hatch
