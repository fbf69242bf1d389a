// The one entry through which a drawing enters the program from bytes: the
// file's content decides first (a DWG signature wins over any name), then its
// name's extension picks the DXF reader or the SVG importer; an extension no
// reader claims is still tried as DXF when there is enough data to be one.
// Nothing here touches the file system.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::io::source {

// Input and output limits of one DWG conversion.
inline constexpr std::size_t DWG_INPUT_LIMIT = 536'870'912;
inline constexpr std::size_t DWG_OUTPUT_LIMIT = 1'073'741'824;

std::expected<doc::Drawing, IoError> read_source(std::span<const std::byte> bytes, std::string_view name);

// True when the content carries a DWG signature: "AC10" and two digits, and at
// least seven bytes.
bool is_dwg(std::span<const std::byte> bytes);

// A message of the DWG worker in the program's own words.
std::string dwg_message(std::string_view text);

}  // namespace quorvane::io::source
