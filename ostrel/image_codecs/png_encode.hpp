// PNG encoding of 8-bit RGBA pixels, rows from top to bottom. The least form of the
// raster codec layer: one lossless, fixed setting, into memory.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace ostrel::image_codecs::png {

// The PNG file's bytes, or the encoder's error text. The pixel count must be
// width * height * 4 bytes and both sides positive.
std::expected<std::string, std::string> encode_rgba(std::uint32_t width, std::uint32_t height,
                                                    std::span<const std::uint8_t> pixels);

}  // namespace ostrel::image_codecs::png
