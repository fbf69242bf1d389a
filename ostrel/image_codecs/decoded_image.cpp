#include "ostrel/image_codecs/decoded_image.hpp"

#include <cstring>

#include <fmt/format.h>

namespace ostrel::image_codecs {

std::size_t Image::bytes_per_pixel() const { return channels_of(color) * (sample == SampleType::U16 ? 2 : 1); }

bool Image::truncated() const {
    for (const DecodeWarning& w : metadata.warnings)
        if (w.kind == DecodeWarning::Kind::Truncated) return true;
    return false;
}

std::expected<void, CodecError> Limits::check_size(std::uint64_t width, std::uint64_t height) const {
    if (width > max_width || height > max_height) {
        return std::unexpected(CodecError{fmt::format("The image's size of {} x {} pixels is larger than allowed.", width, height)});
    }
    // Both sides fit 32 bits, so the product fits 64.
    if (width * height > max_pixels) {
        return std::unexpected(CodecError{fmt::format("The image has more than {} pixels.", max_pixels)});
    }
    return {};
}

std::expected<void, CodecError> Limits::check(std::uint64_t width, std::uint64_t height,
                                              std::uint64_t bytes_per_pixel) const {
    if (auto r = check_size(width, height); !r) return r;
    const std::uint64_t pixels = width * height;
    if (bytes_per_pixel != 0 && pixels > max_alloc / bytes_per_pixel) {
        return std::unexpected(CodecError{"Decoding the image would need more memory than allowed."});
    }
    return {};
}

namespace {

// One sample scaled to 8 bits.
std::uint8_t sample8(const std::uint8_t* p, std::size_t i, bool wide) {
    if (!wide) return p[i];
    std::uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    return static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u);
}

}  // namespace

std::expected<Image, CodecError> Image::convert(const Image& image, ColorType color, SampleType sample) {
    if (color != ColorType::Rgba || sample != SampleType::U8) {
        return std::unexpected(CodecError{"Only conversion to 8-bit RGBA is available."});
    }
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    const std::size_t bpp = image.bytes_per_pixel();
    if (image.pixels.size() != n * bpp) return std::unexpected(CodecError{"The image's pixel data has the wrong size."});
    const bool wide = image.sample == SampleType::U16;
    const std::size_t ch = channels_of(image.color);
    Image out;
    out.width = image.width;
    out.height = image.height;
    out.metadata = image.metadata;
    out.pixels.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = image.pixels.data() + i * bpp;
        std::uint8_t* q = out.pixels.data() + i * 4;
        if (ch <= 2) {
            q[0] = q[1] = q[2] = sample8(p, 0, wide);
            q[3] = ch == 2 ? sample8(p, 1, wide) : 255;
        } else {
            for (std::size_t c = 0; c < 3; ++c) q[c] = sample8(p, c, wide);
            q[3] = ch == 4 ? sample8(p, 3, wide) : 255;
        }
    }
    return out;
}

}  // namespace ostrel::image_codecs
