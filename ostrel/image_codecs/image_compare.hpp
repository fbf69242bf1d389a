// Tolerant comparison of two RGBA pictures, for golden-picture tests: rasterisers and
// GL drivers differ in anti-aliased edges, so a few pixels may differ by much while the
// picture is the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ostrel::image_codecs {

struct Tolerance {
    int channel = 40;                 // a pixel differs when a colour channel is further off than this
    std::size_t per_mille = 3;        // share of pixels that may differ, in thousandths
};

// Empty when the pictures match within the tolerance; otherwise why not, as a sentence.
std::string compare_rgba(std::uint32_t want_width, std::uint32_t want_height, std::span<const std::uint8_t> want,
                         std::uint32_t got_width, std::uint32_t got_height, std::span<const std::uint8_t> got,
                         const Tolerance& tolerance = {});

}  // namespace ostrel::image_codecs
