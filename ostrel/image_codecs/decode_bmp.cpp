#include <array>
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "ostrel/image_codecs/decode.hpp"

namespace ostrel::image_codecs::bmp {

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

std::uint32_t le32(std::span<const std::byte> b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::to_integer<std::uint32_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t le16(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) | (std::to_integer<unsigned>(b[at + 1]) << 8));
}

struct Header {
    std::uint32_t data_offset = 0;
    std::uint32_t info_size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows stored top down
    std::uint16_t bits = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colors_used = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
};

std::expected<Header, CodecError> read_header(std::span<const std::byte> b) {
    if (b.size() < 26) return std::unexpected(CodecError{"The BMP file's header is cut short."});
    Header h;
    h.data_offset = le32(b, 10);
    h.info_size = le32(b, 14);
    if (h.info_size == 12) {  // the oldest header, with 16-bit sides
        h.width = le16(b, 18);
        h.height = le16(b, 20);
        h.bits = le16(b, 24);
        return h;
    }
    if (h.info_size < 40 || b.size() < 14 + 40) return std::unexpected(CodecError{"The BMP file's header is not supported."});
    h.width = static_cast<std::int32_t>(le32(b, 18));
    h.height = static_cast<std::int32_t>(le32(b, 22));
    h.bits = le16(b, 28);
    h.compression = le32(b, 30);
    h.colors_used = le32(b, 46);
    if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
        const std::size_t at = 14 + 40;
        const std::size_t count = h.compression == BI_ALPHABITFIELDS || h.info_size >= 56 ? 4 : 3;
        if (b.size() < at + 4 * count) return std::unexpected(CodecError{"The BMP file's header is cut short."});
        for (std::size_t i = 0; i < count; ++i) h.masks[i] = le32(b, at + 4 * i);
    }
    return h;
}

// A sample of a bit-field pixel scaled to 8 bits.
std::uint8_t field(std::uint32_t px, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t max = mask >> shift;
    return static_cast<std::uint8_t>(std::uint64_t{(px & mask) >> shift} * 255u / max);
}

}  // namespace

std::expected<StoredSize, CodecError> stored_size(std::span<const std::byte> bytes) {
    auto h = read_header(bytes);
    if (!h) return std::unexpected(h.error());
    const std::int64_t height = h->height < 0 ? -h->height : h->height;
    if (h->width < 0 || h->width > 0xFFFFFFFF || height > 0xFFFFFFFF) {
        return std::unexpected(CodecError{"The BMP file's size is invalid."});
    }
    return StoredSize{static_cast<std::uint32_t>(h->width), static_cast<std::uint32_t>(height)};
}

std::expected<Image, CodecError> decode(std::span<const std::byte> b, const DecodeOptions& options) {
    auto hdr = read_header(b);
    if (!hdr) return std::unexpected(hdr.error());
    const Header& h = *hdr;
    auto size = stored_size(b);
    if (!size) return std::unexpected(size.error());
    const bool fields = h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS;
    if (h.compression != BI_RGB && !fields) {
        return std::unexpected(CodecError{"Compressed BMP files are not supported."});
    }
    const std::uint16_t bits = h.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return std::unexpected(CodecError{fmt::format("BMP files with {} bits per pixel are not supported.", bits)});
    }
    if (auto r = options.limits.check(size->width, size->height, 4); !r) return std::unexpected(r.error());

    // The palette follows the header: 3 bytes per entry after the oldest header, else 4.
    std::vector<std::array<std::uint8_t, 3>> palette;
    if (bits <= 8) {
        const std::size_t entry = h.info_size == 12 ? 3 : 4;
        std::size_t count = h.colors_used != 0 ? h.colors_used : (1u << bits);
        count = std::min<std::size_t>(count, 1u << bits);
        const std::size_t at = 14 + h.info_size + (fields ? 12 : 0);
        for (std::size_t i = 0; i < count && at + (i + 1) * entry <= b.size(); ++i) {
            const std::size_t p = at + i * entry;
            palette.push_back({std::to_integer<std::uint8_t>(b[p + 2]), std::to_integer<std::uint8_t>(b[p + 1]),
                               std::to_integer<std::uint8_t>(b[p])});
        }
    }
    std::array<std::uint32_t, 4> masks = h.masks;
    if (!fields && bits == 16) masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (!fields && bits == 32) masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};

    Image image;
    image.width = size->width;
    image.height = size->height;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    const std::size_t stride = ((static_cast<std::size_t>(image.width) * bits + 31) / 32) * 4;
    const bool bottom_up = h.height > 0;
    bool short_data = false;
    for (std::uint32_t row = 0; row < image.height && !short_data; ++row) {
        const std::size_t start = h.data_offset + stride * row;
        if (h.data_offset > b.size() || start + stride > b.size()) {
            short_data = true;
            break;
        }
        const std::uint32_t y = bottom_up ? image.height - 1 - row : row;
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (std::uint32_t x = 0; x < image.width; ++x, out += 4) {
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const unsigned byte = std::to_integer<unsigned>(b[start + bit / 8]);
                const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                const auto c = index < palette.size() ? palette[index] : std::array<std::uint8_t, 3>{};
                out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = 255;
            } else if (bits == 24) {
                const std::size_t p = start + static_cast<std::size_t>(x) * 3;
                out[0] = std::to_integer<std::uint8_t>(b[p + 2]);
                out[1] = std::to_integer<std::uint8_t>(b[p + 1]);
                out[2] = std::to_integer<std::uint8_t>(b[p]);
                out[3] = 255;
            } else {
                const std::size_t p = start + static_cast<std::size_t>(x) * (bits / 8);
                const std::uint32_t px = bits == 16 ? le16(b, p) : le32(b, p);
                out[0] = field(px, masks[0]);
                out[1] = field(px, masks[1]);
                out[2] = field(px, masks[2]);
                out[3] = masks[3] != 0 ? field(px, masks[3]) : 255;
            }
        }
    }
    if (short_data) image.metadata.warnings.push_back({DecodeWarning::Kind::Truncated, "the BMP data ends early"});
    return image;
}

}  // namespace ostrel::image_codecs::bmp
