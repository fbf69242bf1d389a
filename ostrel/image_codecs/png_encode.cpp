#include "ostrel/image_codecs/png_encode.hpp"

#include <vector>

#include "ostrel/image_codecs/codecs/png_rows.hpp"

namespace ostrel::image_codecs::png {

std::expected<std::string, std::string> encode_rgba(std::uint32_t width, std::uint32_t height,
                                                    std::span<const std::uint8_t> pixels) {
    if (width == 0 || height == 0 || width > 0x7fffffff / 4 ||
        pixels.size() != static_cast<std::uint64_t>(width) * height * 4)
        return std::unexpected(std::string("PNG encoding failed"));
    auto whole = image::Image::from_raw(width, height, ColorType::Rgba, SampleType::U8,
                                        std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
    if (!whole) return std::unexpected(whole.error().message());
    std::string out;
    auto rows = codecs::png::PngRows::create(out, *whole, height, EncodeSettings{});
    if (!rows) return std::unexpected(rows.error().message());
    if (auto r = rows->push(*whole); !r) return std::unexpected(r.error().message());
    if (auto r = rows->finish(); !r) return std::unexpected(r.error().message());
    return out;
}

}  // namespace ostrel::image_codecs::png
