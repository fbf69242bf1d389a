// The codec layer's picture in memory: interleaved samples of one colour type and one
// sample width, rows from the top. Encoders take pictures of this shape (a whole image,
// or a band of rows of a larger one), so a caller that renders row by row never needs
// the whole picture twice.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace ostrel::image_codecs {

// A failure of a codec, as a sentence the user can read.
class CodecError {
public:
    explicit CodecError(std::string text) : text_(std::move(text)) {}
    const std::string& message() const { return text_; }

private:
    std::string text_;
};

enum class ColorType : std::uint8_t { Gray, GrayAlpha, Rgb, Rgba };
// U16 samples are stored in the machine's byte order.
enum class SampleType : std::uint8_t { U8, U16 };

std::uint32_t channels_of(ColorType c);
std::uint32_t bytes_of(SampleType s);

namespace image {

class Image {
public:
    // Refuses a byte count other than width * height * channels * sample bytes.
    static std::expected<Image, CodecError> from_raw(std::uint32_t width, std::uint32_t height, ColorType color,
                                                     SampleType sample, std::vector<std::uint8_t> bytes);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    ColorType color() const { return color_; }
    SampleType sample() const { return sample_; }
    std::size_t row_bytes() const;
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::span<const std::uint8_t> row(std::uint32_t y) const { return bytes().subspan(y * row_bytes(), row_bytes()); }

private:
    Image() = default;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    ColorType color_ = ColorType::Rgba;
    SampleType sample_ = SampleType::U8;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace image
}  // namespace ostrel::image_codecs
