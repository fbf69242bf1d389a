// PNG decoding to 8-bit RGBA, rows from the top: what tests and golden-picture checks
// need to read back what the encoders wrote. Any colour type and bit depth is
// converted; sizes are bounded before the pixels are allocated.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "ostrel/image_codecs/image.hpp"

namespace ostrel::image_codecs::png {

struct Rgba8 {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight (not premultiplied) alpha
};

// Pictures above this many pixels are refused.
inline constexpr std::uint64_t MAX_DECODE_PIXELS = 1ull << 28;

std::expected<Rgba8, CodecError> decode_rgba(std::span<const std::uint8_t> png);

}  // namespace ostrel::image_codecs::png
