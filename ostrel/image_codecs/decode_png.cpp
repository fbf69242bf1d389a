#include <csetjmp>
#include <cstring>

#include <png.h>

#include "ostrel/image_codecs/decode.hpp"

namespace ostrel::image_codecs::png {

namespace {

struct Source {
    std::span<const std::byte> bytes;
    std::size_t pos = 0;
    bool ran_out = false;
    char error[200] = {};
};

void read_data(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (s->bytes.size() - s->pos < n) {
        s->ran_out = true;
        png_error(png, "the data ends early");
    }
    std::memcpy(out, s->bytes.data() + s->pos, n);
    s->pos += n;
}

void on_error(png_structp png, png_const_charp msg) {
    auto* s = static_cast<Source*>(png_get_error_ptr(png));
    std::strncpy(s->error, msg, sizeof s->error - 1);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

// libpng reports failures by a long jump, so nothing with a destructor may be
// created between setjmp and the end of the decoding.
std::expected<Image, CodecError> decode(std::span<const std::byte> bytes, const DecodeOptions& options) {
    Source src{bytes};
    Reader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, on_error, on_warning);
    if (r.png == nullptr) return std::unexpected(CodecError{"The PNG decoder could not start."});
    r.info = png_create_info_struct(r.png);
    if (r.info == nullptr) return std::unexpected(CodecError{"The PNG decoder could not start."});
    png_set_read_fn(r.png, &src, read_data);
    // The caller's limits bound the size; libpng's own bound would refuse earlier.
    png_set_user_limits(r.png, 0x7FFFFFFF, 0x7FFFFFFF);

    Image image;
    std::vector<png_bytep> rows;
    // Read again after a long jump, so kept out of registers.
    volatile bool header_done = false;
    volatile std::uint32_t rows_read = 0;
    std::expected<void, CodecError> limit_error;
    if (setjmp(png_jmpbuf(r.png)) == 0) {
        png_read_info(r.png, r.info);
        const png_uint_32 w = png_get_image_width(r.png, r.info);
        const png_uint_32 h = png_get_image_height(r.png, r.info);
        const int depth = png_get_bit_depth(r.png, r.info);
        // Palettes and low bit depths expand to 8 bits; 16-bit samples stay.
        png_set_expand(r.png);
        if (depth == 16) png_set_swap(r.png);  // native order on little-endian machines
        png_set_interlace_handling(r.png);
        png_read_update_info(r.png, r.info);
        const int out_type = png_get_color_type(r.png, r.info);
        image.sample = png_get_bit_depth(r.png, r.info) == 16 ? SampleType::U16 : SampleType::U8;
        image.color = out_type == PNG_COLOR_TYPE_GRAY         ? ColorType::Gray
                      : out_type == PNG_COLOR_TYPE_GRAY_ALPHA ? ColorType::GrayAlpha
                      : out_type == PNG_COLOR_TYPE_RGB        ? ColorType::Rgb
                                                              : ColorType::Rgba;
        image.width = w;
        image.height = h;
        limit_error = options.limits.check(w, h, image.bytes_per_pixel());
        if (limit_error && png_get_rowbytes(r.png, r.info) == w * image.bytes_per_pixel()) {
            header_done = true;
            image.pixels.assign(static_cast<std::size_t>(w) * h * image.bytes_per_pixel(), 0);
            rows.resize(h);
            for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * w * image.bytes_per_pixel();
            png_read_image(r.png, rows.data());
            rows_read = h;
            png_read_end(r.png, nullptr);
        }
    } else if (src.ran_out && header_done) {
        image.metadata.warnings.push_back({DecodeWarning::Kind::Truncated, "the PNG data ends early"});
        return image;
    } else if (!header_done) {
        return std::unexpected(CodecError{std::string("The PNG file cannot be read: ") + src.error + "."});
    } else if (rows_read == image.height) {
        return image;  // damage after the pixels (a late chunk) loses nothing
    } else {
        return std::unexpected(CodecError{std::string("The PNG image data is damaged: ") + src.error + "."});
    }
    if (!limit_error) return std::unexpected(limit_error.error());
    if (!header_done) return std::unexpected(CodecError{"The PNG file's row size is not supported."});
    return image;
}

}  // namespace ostrel::image_codecs::png
