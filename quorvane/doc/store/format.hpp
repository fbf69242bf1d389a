// The file format a path calls for, by its extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvane::doc {

enum class Format : std::uint8_t { Dxf, Dwg, Dwt, Svg, Svgz, Png, Pdf };

// Dxf when the name has no usable extension; none for an extension no reader
// or writer handles.
std::optional<Format> format_from_path(const std::filesystem::path& path);

}  // namespace quorvane::doc
