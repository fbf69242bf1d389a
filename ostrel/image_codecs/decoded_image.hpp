// Decoded raster images and what every decoder shares: the decoded image, the
// warnings a decoder leaves, and the limits a decoder checks against the stored
// size before it reserves any pixel memory. The colour and sample types and the
// codec error are those of the encoders' picture.
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <string>
#include <vector>

#include "ostrel/image_codecs/image.hpp"

namespace ostrel::image_codecs {

struct DecodeWarning {
    enum class Kind : std::uint8_t { Truncated, Other };
    Kind kind = Kind::Other;
    std::string detail;
};

struct Metadata {
    std::vector<DecodeWarning> warnings;
};

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ColorType color = ColorType::Rgba;
    SampleType sample = SampleType::U8;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, no padding
    Metadata metadata;

    std::size_t bytes_per_pixel() const;
    bool truncated() const;

    // The image in another colour and sample type; only conversions to 8-bit
    // RGBA are provided.
    static std::expected<Image, CodecError> convert(const Image& image, ColorType color, SampleType sample);
};

struct Limits {
    std::uint64_t max_pixels = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t max_alloc = std::numeric_limits<std::uint64_t>::max();  // bytes
    std::uint32_t max_width = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t max_height = std::numeric_limits<std::uint32_t>::max();

    // Holds a stored size against the sides and the pixel count.
    std::expected<void, CodecError> check_size(std::uint64_t width, std::uint64_t height) const;
    // Also holds the bytes a decoder is about to reserve against the budget.
    std::expected<void, CodecError> check(std::uint64_t width, std::uint64_t height,
                                          std::uint64_t bytes_per_pixel) const;
};

struct DecodeOptions {
    Limits limits;
    // Leave an orientation stored in the file unapplied: the pixels come back
    // as stored and the size as the header gives it.
    bool ignore_orientation = false;
};

}  // namespace ostrel::image_codecs
