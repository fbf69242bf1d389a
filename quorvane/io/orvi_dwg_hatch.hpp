// The DXF text that the DWG bridge makes from a DWG file carries the start and
// end parameters of elliptic hatch boundary edges (groups 50 and 51 after an
// edge type 72 of 3) in radians, where the DXF reader reads degrees. This step
// converts those values on the text itself, line by line, before the text is
// read; every other line passes through byte for byte.
//
// Its one caller is the file front end's road for opening a DWG file: it
// converts the file to DXF text in the DWG bridge, passes that text here, and
// hands the result (or its own text, when this answers none) to the whole-file
// DXF reader. Nothing else calls it: DXF files from elsewhere already hold
// degrees. Group codes and values are read as the tag codec reads them (blanks
// around them trimmed, "072" is group 72), so the step sees the records that the
// reader will see.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::io::orvi_dwg_hatch {

// The converted text, or none when nothing needed converting (the caller then
// reads the text it has).
std::optional<std::string> degrees(std::string_view text);

}  // namespace quorvane::io::orvi_dwg_hatch
