// Export by the target's file extension, optionally limited to a window of
// model space: DXF and DWG through the save, DWT as DWG, SVG, PNG at a fixed
// 2400 by 1600 pixels, and PDF as one page of model space. SVGZ is read but
// never written.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/output.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter {

inline constexpr std::uint32_t PNG_EXPORT_WIDTH = 2400;
inline constexpr std::uint32_t PNG_EXPORT_HEIGHT = 1600;

std::expected<Output, io::IoError> write_framed(const doc::Drawing& drawing, std::string_view path,
                                                const std::optional<geom::Bounds2>& window);

// Refuses a window with unusable, huge or degenerate corners.
std::expected<void, io::IoError> check_window(const geom::Bounds2& window);

// The PNG of one space at that pixel size.
std::expected<Output, io::IoError> png_framed(const doc::Drawing& drawing, const doc::Space& space, std::uint32_t width,
                                              std::uint32_t height, const std::optional<geom::Bounds2>& window);

// The export in the form of the engine's export hook: the bytes, or the
// error's display text. Warnings of an incomplete output are not carried.
std::expected<std::string, std::string> export_for_hook(const doc::Drawing& drawing, std::string_view path);

}  // namespace quorvane::exporter
