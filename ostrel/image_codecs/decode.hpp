// Decoding raster files into images, and reading their stored size first so
// that a caller can refuse a file before any pixel memory is reserved.
#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "ostrel/image_codecs/format.hpp"
#include "ostrel/image_codecs/decoded_image.hpp"

namespace ostrel::image_codecs {

struct StoredSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

namespace allocation {

// The width and height a PNG, JPEG, TIFF or BMP header stores, held against
// the limits' sides and pixel count.
std::expected<StoredSize, CodecError> probe_stored_size(std::span<const std::byte> bytes, const Limits& limits);

}  // namespace allocation

// Decodes a file of the given format; PNG, JPEG, BMP and TIFF (its first page)
// are decoded here. A file whose data ends early comes back with what could be
// decoded and a truncated-data warning.
std::expected<Image, CodecError> decode_as_with(format::Format f, std::span<const std::byte> bytes,
                                                const DecodeOptions& options);

// Checks the image against the limits and, unless the options leave it
// unapplied, turns it as the stored orientation (1 to 8, as TIFF and EXIF
// number them) says.
std::expected<Image, CodecError> finish_decode(Image image, std::uint16_t orientation, const DecodeOptions& options);

namespace png {
std::expected<Image, CodecError> decode(std::span<const std::byte> bytes, const DecodeOptions& options);
}
namespace jpeg {
std::expected<Image, CodecError> decode(std::span<const std::byte> bytes, const DecodeOptions& options);
}
namespace bmp {
std::expected<Image, CodecError> decode(std::span<const std::byte> bytes, const DecodeOptions& options);
std::expected<StoredSize, CodecError> stored_size(std::span<const std::byte> bytes);
}

namespace tiff::decode {
// One page of a TIFF file, pages counted from 0, rows in stored order.
std::expected<Image, CodecError> decode_page(std::span<const std::byte> bytes, std::uint16_t page,
                                             const DecodeOptions& options);
// The page's stored orientation; 1 when it stores none.
std::expected<std::uint16_t, CodecError> orientation(std::span<const std::byte> bytes, std::uint16_t page);
std::expected<StoredSize, CodecError> stored_size(std::span<const std::byte> bytes);
}  // namespace tiff::decode

}  // namespace ostrel::image_codecs
