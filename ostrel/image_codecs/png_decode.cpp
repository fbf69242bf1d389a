#include "ostrel/image_codecs/png_decode.hpp"

#include <png.h>

#include <fmt/format.h>

namespace ostrel::image_codecs::png {

std::expected<Rgba8, CodecError> decode_rgba(std::span<const std::uint8_t> bytes) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()) == 0)
        return std::unexpected(CodecError(fmt::format("The PNG could not be read ({}).", img.message)));
    if (static_cast<std::uint64_t>(img.width) * img.height > MAX_DECODE_PIXELS) {
        png_image_free(&img);
        return std::unexpected(
            CodecError(fmt::format("The PNG of {} by {} pixels is too large to read.", img.width, img.height)));
    }
    img.format = PNG_FORMAT_RGBA;
    Rgba8 out{img.width, img.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(img))};
    if (png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) == 0)
        return std::unexpected(CodecError(fmt::format("The PNG could not be read ({}).", img.message)));
    return out;
}

}  // namespace ostrel::image_codecs::png
