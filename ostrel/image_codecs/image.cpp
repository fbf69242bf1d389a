#include "ostrel/image_codecs/image.hpp"

#include <fmt/format.h>

namespace ostrel::image_codecs {

std::uint32_t channels_of(ColorType c) {
    switch (c) {
        case ColorType::Gray: return 1;
        case ColorType::GrayAlpha: return 2;
        case ColorType::Rgb: return 3;
        case ColorType::Rgba: return 4;
    }
    return 4;
}

std::uint32_t bytes_of(SampleType s) { return s == SampleType::U16 ? 2 : 1; }

namespace image {

std::expected<Image, CodecError> Image::from_raw(std::uint32_t width, std::uint32_t height, ColorType color,
                                                 SampleType sample, std::vector<std::uint8_t> bytes) {
    const unsigned __int128 want =
        static_cast<unsigned __int128>(width) * height * channels_of(color) * bytes_of(sample);
    if (want != bytes.size())
        return std::unexpected(CodecError(fmt::format(
            "The picture of {} by {} pixels cannot be made from {} bytes of samples.", width, height, bytes.size())));
    Image img;
    img.width_ = width;
    img.height_ = height;
    img.color_ = color;
    img.sample_ = sample;
    img.bytes_ = std::move(bytes);
    return img;
}

std::size_t Image::row_bytes() const {
    return static_cast<std::size_t>(width_) * channels_of(color_) * bytes_of(sample_);
}

}  // namespace image
}  // namespace ostrel::image_codecs
