#include "ostrel/image_codecs/png_decode.hpp"

#include "ostrel/image_codecs/decode.hpp"

namespace ostrel::image_codecs::png {

std::expected<Rgba8, CodecError> decode_rgba(std::span<const std::uint8_t> bytes) {
    DecodeOptions options;
    options.limits.max_pixels = MAX_DECODE_PIXELS;
    auto image = decode(std::as_bytes(bytes), options);
    if (!image) return std::unexpected(image.error());
    auto rgba = Image::convert(*image, ColorType::Rgba, SampleType::U8);
    if (!rgba) return std::unexpected(rgba.error());
    return Rgba8{rgba->width, rgba->height, std::move(rgba->pixels)};
}

}  // namespace ostrel::image_codecs::png
