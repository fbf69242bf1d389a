#include "ostrel/image_codecs/decode.hpp"

#include <cstring>

#include <fmt/format.h>

namespace ostrel::image_codecs {

std::expected<Image, CodecError> decode_as_with(format::Format f, std::span<const std::byte> bytes,
                                                const DecodeOptions& options) {
    switch (f) {
        case format::Format::Png: return png::decode(bytes, options);
        case format::Format::Jpeg: return jpeg::decode(bytes, options);
        case format::Format::Bmp: return bmp::decode(bytes, options);
        case format::Format::Tiff: {
            auto image = tiff::decode::decode_page(bytes, 0, options);
            if (!image) return image;
            auto turn = tiff::decode::orientation(bytes, 0);
            if (!turn) return std::unexpected(turn.error());
            return finish_decode(std::move(*image), *turn, options);
        }
        default: break;
    }
    return std::unexpected(CodecError{fmt::format("Decoding {} images is not available.", format::name(f))});
}

namespace {

// Where the pixel at (x, y) of the stored image lands in the turned one.
struct Turn {
    bool transpose = false;  // orientations 5 to 8 swap the sides
    bool flip_x = false;
    bool flip_y = false;
};

Turn turn_of(std::uint16_t orientation) {
    switch (orientation) {
        case 2: return {false, true, false};
        case 3: return {false, true, true};
        case 4: return {false, false, true};
        case 5: return {true, false, false};
        case 6: return {true, true, false};
        case 7: return {true, true, true};
        case 8: return {true, false, true};
        default: return {};
    }
}

Image turned(const Image& in, Turn t) {
    Image out;
    out.color = in.color;
    out.sample = in.sample;
    out.metadata = in.metadata;
    out.width = t.transpose ? in.height : in.width;
    out.height = t.transpose ? in.width : in.height;
    const std::size_t bpp = in.bytes_per_pixel();
    out.pixels.resize(in.pixels.size());
    for (std::uint32_t y = 0; y < in.height; ++y) {
        for (std::uint32_t x = 0; x < in.width; ++x) {
            std::uint32_t ox = t.transpose ? y : x;
            std::uint32_t oy = t.transpose ? x : y;
            if (t.flip_x) ox = out.width - 1 - ox;
            if (t.flip_y) oy = out.height - 1 - oy;
            std::memcpy(out.pixels.data() + (static_cast<std::size_t>(oy) * out.width + ox) * bpp,
                        in.pixels.data() + (static_cast<std::size_t>(y) * in.width + x) * bpp, bpp);
        }
    }
    return out;
}

}  // namespace

std::expected<Image, CodecError> finish_decode(Image image, std::uint16_t orientation, const DecodeOptions& options) {
    if (auto r = options.limits.check(image.width, image.height, image.bytes_per_pixel()); !r) {
        return std::unexpected(r.error());
    }
    const Turn t = turn_of(orientation);
    if (options.ignore_orientation || (!t.transpose && !t.flip_x && !t.flip_y)) return image;
    return turned(image, t);
}

namespace allocation {

namespace {

std::uint32_t be32(const std::byte* p) {
    return (std::to_integer<std::uint32_t>(p[0]) << 24) | (std::to_integer<std::uint32_t>(p[1]) << 16) |
           (std::to_integer<std::uint32_t>(p[2]) << 8) | std::to_integer<std::uint32_t>(p[3]);
}
std::uint32_t be16(const std::byte* p) {
    return (std::to_integer<std::uint32_t>(p[0]) << 8) | std::to_integer<std::uint32_t>(p[1]);
}

std::expected<StoredSize, CodecError> png_size(std::span<const std::byte> b) {
    // The signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        return std::unexpected(CodecError{"The PNG file has no image header."});
    }
    return StoredSize{be32(b.data() + 16), be32(b.data() + 20)};
}

bool is_frame_marker(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

std::expected<StoredSize, CodecError> jpeg_size(std::span<const std::byte> b) {
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != std::byte{0xFF}) return std::unexpected(CodecError{"The JPEG file's markers are damaged."});
        const auto marker = std::to_integer<std::uint8_t>(b[i + 1]);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // the image data starts before any frame header
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const std::uint32_t len = be16(b.data() + i + 2);
        if (is_frame_marker(marker)) {
            if (len < 7 || i + 9 > b.size()) break;
            return StoredSize{be16(b.data() + i + 7), be16(b.data() + i + 5)};
        }
        if (len < 2) return std::unexpected(CodecError{"The JPEG file's markers are damaged."});
        i += 2 + len;
    }
    return std::unexpected(CodecError{"The JPEG file has no frame header."});
}

}  // namespace

std::expected<StoredSize, CodecError> probe_stored_size(std::span<const std::byte> bytes, const Limits& limits) {
    std::expected<StoredSize, CodecError> size;
    switch (format::detect(bytes).value_or(format::Format::Gif)) {
        case format::Format::Png: size = png_size(bytes); break;
        case format::Format::Jpeg: size = jpeg_size(bytes); break;
        case format::Format::Bmp: size = bmp::stored_size(bytes); break;
        case format::Format::Tiff: size = tiff::decode::stored_size(bytes); break;
        default: return std::unexpected(CodecError{"The file is not a PNG, JPEG, TIFF or BMP image."});
    }
    if (!size) return size;
    if (auto r = limits.check_size(size->width, size->height); !r) return std::unexpected(r.error());
    return size;
}

}  // namespace allocation

}  // namespace ostrel::image_codecs
