#include "quorvane/io/raster/decode.hpp"

#include <limits>

#include <fmt/format.h>

#include "ostrel/image_codecs/decode.hpp"

namespace quorvane::io::raster {

namespace {

namespace ic = ostrel::image_codecs;

IoError image_error(std::string_view message) { return IoError{fmt::format("image: {}", message)}; }

// width × height × 16 + 64 MiB, saturating.
std::uint64_t decode_budget(std::uint64_t width, std::uint64_t height) {
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t pixels = width * height;  // both fit 32 bits
    if (pixels > (MAX - DECODE_HEADROOM) / 16) return MAX;
    return pixels * 16 + DECODE_HEADROOM;
}

bool all_opaque(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

}  // namespace

std::expected<Size, IoError> probe(std::span<const std::byte> bytes) {
    if (bytes.size() > MAX_FILE_BYTES) return std::unexpected(image_error(fmt::format("the file is larger than {} MB", 256)));
    const std::optional<ic::format::Format> f = ic::format::detect(bytes);
    using F = ic::format::Format;
    if (!f || (*f != F::Png && *f != F::Jpeg && *f != F::Tiff && *f != F::Bmp)) {
        return std::unexpected(image_error("not a PNG, JPEG, BMP or TIFF file"));
    }
    ic::Limits limits;
    limits.max_alloc = PROBE_BUDGET;
    auto size = ic::allocation::probe_stored_size(bytes, limits);
    if (!size) return std::unexpected(image_error(size.error().message()));
    if (size->width == 0 || size->height == 0) return std::unexpected(image_error("the image is empty"));
    if (static_cast<std::uint64_t>(size->width) * size->height > MAX_PIXELS) {
        return std::unexpected(
            image_error(fmt::format("{} x {} pixels is more than {} megapixels", size->width, size->height, 128)));
    }
    return Size{size->width, size->height};
}

std::expected<Decoded, IoError> decode(std::span<const std::byte> bytes) {
    auto size = probe(bytes);
    if (!size) return std::unexpected(size.error());
    ic::DecodeOptions options;
    options.limits.max_pixels = MAX_PIXELS;
    options.limits.max_alloc = decode_budget(size->width, size->height);
    options.limits.max_width = size->width;
    options.limits.max_height = size->height;
    options.ignore_orientation = true;

    const ic::format::Format f = *ic::format::detect(bytes);
    std::expected<ic::Image, ic::CodecError> image;
    if (f == ic::format::Format::Tiff) {
        image = ic::tiff::decode::decode_page(bytes, 0, options);
        if (image) {
            auto turn = ic::tiff::decode::orientation(bytes, 0);
            if (!turn) return std::unexpected(image_error(turn.error().message()));
            image = ic::finish_decode(std::move(*image), *turn, options);
        }
    } else {
        image = ic::decode_as_with(f, bytes, options);
    }
    if (!image) return std::unexpected(image_error(image.error().message()));
    if (image->truncated()) return std::unexpected(image_error("image data is truncated"));
    if (image->width != size->width || image->height != size->height) {
        return std::unexpected(image_error("decoded image size does not match its header"));
    }
    if (image->color != ic::ColorType::Rgba || image->sample != ic::SampleType::U8) {
        image = ic::Image::convert(*image, ic::ColorType::Rgba, ic::SampleType::U8);
        if (!image) return std::unexpected(image_error(image.error().message()));
    }
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
        return std::unexpected(image_error("the image is empty"));
    }
    Decoded out;
    out.raster.width = image->width;
    out.raster.height = image->height;
    out.opaque = all_opaque(image->pixels);
    out.raster.pixels = std::move(image->pixels);
    return out;
}

}  // namespace quorvane::io::raster
