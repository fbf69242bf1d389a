// Telling raster formats apart by their first bytes, whatever the file is
// called.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ostrel::image_codecs::format {

enum class Format : std::uint8_t { Png, Jpeg, Gif, Bmp, Tiff, WebP, Ico, Dds, Exr, Hdr, Qoi, Jxl, Jp2, Psd, Pnm };

// The format whose signature the data starts with; none when no known one.
std::optional<Format> detect(std::span<const std::byte> bytes);

std::string_view name(Format f);

}  // namespace ostrel::image_codecs::format
