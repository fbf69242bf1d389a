#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "ostrel/image_codecs/decode.hpp"

namespace ostrel::image_codecs::jpeg {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool ended_early = false;
    char text[JMSG_LENGTH_MAX] = {};
};

void on_error(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->text);
    std::longjmp(e->jump, 1);
}

// Warnings are not printed; the one that says the data ended early is kept.
void on_message(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    auto* e = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) e->ended_early = true;
}

struct Decompressor {
    jpeg_decompress_struct info{};
    bool created = false;
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// Adobe writes CMYK JPEG files inverted; both kinds become RGB here.
void cmyk_to_rgb(std::vector<std::uint8_t>& px, std::size_t n, bool inverted) {
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* s = px.data() + i * 4;
        std::uint32_t c = s[0], m = s[1], y = s[2], k = s[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        std::uint8_t* d = px.data() + i * 3;
        d[0] = static_cast<std::uint8_t>(c * k / 255);
        d[1] = static_cast<std::uint8_t>(m * k / 255);
        d[2] = static_cast<std::uint8_t>(y * k / 255);
    }
    px.resize(n * 3);
}

}  // namespace

std::expected<Image, CodecError> decode(std::span<const std::byte> bytes, const DecodeOptions& options) {
    Decompressor d;
    ErrorManager err;
    d.info.err = jpeg_std_error(&err.base);
    err.base.error_exit = on_error;
    err.base.emit_message = on_message;
    Image image;
    volatile bool started = false;
    if (setjmp(err.jump) != 0) {
        if (!started) return std::unexpected(CodecError{std::string("The JPEG file cannot be read: ") + err.text + "."});
        return std::unexpected(CodecError{std::string("The JPEG image data is damaged: ") + err.text + "."});
    }
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&d.info, TRUE);
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    const bool gray = d.info.jpeg_color_space == JCS_GRAYSCALE;
    d.info.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    image.width = d.info.image_width;
    image.height = d.info.image_height;
    image.color = gray ? ColorType::Gray : ColorType::Rgb;
    const std::size_t stored_bpp = cmyk ? 4 : gray ? 1 : 3;
    if (auto r = options.limits.check(image.width, image.height, stored_bpp); !r) return std::unexpected(r.error());
    started = true;
    jpeg_start_decompress(&d.info);
    if (d.info.output_width != image.width || d.info.output_height != image.height ||
        static_cast<std::size_t>(d.info.output_components) != stored_bpp) {
        return std::unexpected(CodecError{"The JPEG file's layout is not supported."});
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * stored_bpp;
    image.pixels.assign(stride * image.height, 0);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = image.pixels.data() + stride * d.info.output_scanline;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(&d.info);
    if (cmyk) cmyk_to_rgb(image.pixels, static_cast<std::size_t>(image.width) * image.height, d.info.saw_Adobe_marker);
    if (err.ended_early) image.metadata.warnings.push_back({DecodeWarning::Kind::Truncated, "the JPEG data ends early"});
    return image;
}

}  // namespace ostrel::image_codecs::jpeg
