#include "ostrel/image_codecs/png_encode.hpp"

#include <png.h>

#include <csetjmp>

namespace ostrel::image_codecs::png {
namespace {

void append(png_structp png, png_bytep data, png_size_t len) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), len);
}

void no_flush(png_structp) {}

}  // namespace

std::expected<std::string, std::string> encode_rgba(std::uint32_t width, std::uint32_t height,
                                                    std::span<const std::uint8_t> pixels) {
    if (width == 0 || height == 0 || width > 0x7fffffff / 4 ||
        pixels.size() != static_cast<std::uint64_t>(width) * height * 4)
        return std::unexpected(std::string("PNG encoding failed"));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return std::unexpected(std::string("PNG encoding failed"));
    }
    std::string out;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::unexpected(std::string("PNG encoding failed"));
    }
    png_set_write_fn(png, &out, append, no_flush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (std::uint32_t row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(row) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace ostrel::image_codecs::png
