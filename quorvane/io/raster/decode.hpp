// The pixels an image reference shows: a PNG, JPEG, BMP or TIFF file decoded
// to 8-bit RGBA. The stored size is read and held against the limits before
// any pixel memory is reserved, and a file whose data ends early is refused
// rather than shown in part. The stored orientation is never applied, so the
// pixels come back as the file stores them.
#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "quorvane/doc/store/raster.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::io::raster {

inline constexpr std::uint64_t MAX_FILE_BYTES = 256ull << 20;
inline constexpr std::uint64_t PROBE_BUDGET = 512ull << 20;
inline constexpr std::uint64_t MAX_PIXELS = 128'000'000;
inline constexpr std::uint64_t DECODE_HEADROOM = 64ull << 20;

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The stored width and height after the size checks.
std::expected<Size, IoError> probe(std::span<const std::byte> bytes);

// The decoded pixels and whether every one of them is opaque.
struct Decoded {
    doc::Raster raster;
    bool opaque = false;  // every alpha byte is 255
};

std::expected<Decoded, IoError> decode(std::span<const std::byte> bytes);

}  // namespace quorvane::io::raster
