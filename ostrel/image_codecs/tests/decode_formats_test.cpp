#include <gtest/gtest.h>

#include "ostrel/image_codecs/decode.hpp"
#include "ostrel/image_codecs/tests/encode_fixtures.hpp"

namespace {

using namespace ostrel::image_codecs;
using image_fixtures::bytes;
using format::Format;

TEST(ImageDecode, DetectsBySignature) {
    const struct {
        std::string data;
        std::optional<Format> want;
    } cases[] = {
        {image_fixtures::rgba_png(1, 1), Format::Png},
        {image_fixtures::jpeg(1, 1), Format::Jpeg},
        {image_fixtures::bmp24(1, 1), Format::Bmp},
        {std::string("II*\0", 4) + "rest", Format::Tiff},
        {"GIF89a....", Format::Gif},
        {"RIFF....WEBPVP8 ", Format::WebP},
        {"<svg/>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(format::detect(bytes(c.data)), c.want) << c.data.substr(0, 4);
}

TEST(ImageDecode, StoredSizesOfEachFormat) {
    const struct {
        std::string data;
        std::uint32_t w, h;
    } cases[] = {
        {image_fixtures::rgba_png(5, 3), 5, 3},
        {image_fixtures::jpeg(7, 2), 7, 2},
        {image_fixtures::bmp24(4, 6, true), 4, 6},
        {image_fixtures::tiff({{9, 8}, {2, 2}}), 9, 8},
    };
    for (const auto& c : cases) {
        auto s = allocation::probe_stored_size(bytes(c.data), Limits{});
        ASSERT_TRUE(s) << s.error().message();
        EXPECT_EQ(s->width, c.w);
        EXPECT_EQ(s->height, c.h);
    }
    Limits small;
    small.max_pixels = 14;
    EXPECT_FALSE(allocation::probe_stored_size(bytes(image_fixtures::rgba_png(5, 3)), small));
}

TEST(ImageDecode, BmpRowsComeTopFirstWhicheverWayTheyAreStored) {
    DecodeOptions o;
    auto up = decode_as_with(Format::Bmp, bytes(image_fixtures::bmp24(3, 2)), o);
    auto down = decode_as_with(Format::Bmp, bytes(image_fixtures::bmp24(3, 2, true)), o);
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->pixels, down->pixels);
    // Pixel (2, 1): red 2, green 1, blue 7.
    EXPECT_EQ(std::vector<std::uint8_t>(up->pixels.begin() + 20, up->pixels.begin() + 24),
              (std::vector<std::uint8_t>{2, 1, 7, 255}));

    std::string cut = image_fixtures::bmp24(3, 2);
    cut.resize(cut.size() - 4);
    auto partial = decode_as_with(Format::Bmp, bytes(cut), o);
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->truncated());
}

TEST(ImageDecode, OrientationTurnsUnlessLeftUnapplied) {
    Image img;
    img.width = 2;
    img.height = 1;
    img.color = ColorType::Gray;
    img.pixels = {1, 2};
    DecodeOptions o;
    auto turned = finish_decode(img, 6, o);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width, 1u);
    EXPECT_EQ(turned->height, 2u);
    EXPECT_EQ(turned->pixels, (std::vector<std::uint8_t>{1, 2}));
    auto mirrored = finish_decode(img, 2, o);
    EXPECT_EQ(mirrored->pixels, (std::vector<std::uint8_t>{2, 1}));
    o.ignore_orientation = true;
    EXPECT_EQ(finish_decode(img, 6, o)->width, 2u);
    o.limits.max_pixels = 1;
    EXPECT_FALSE(finish_decode(img, 1, o));
}

TEST(ImageDecode, ConvertsToRgba8) {
    // 16-bit grey 0xFFFF and 0x0000, then 8-bit grey with alpha.
    Image wide;
    wide.width = 2;
    wide.height = 1;
    wide.color = ColorType::Gray;
    wide.sample = SampleType::U16;
    wide.pixels = {0xFF, 0xFF, 0, 0};
    auto a = Image::convert(wide, ColorType::Rgba, SampleType::U8);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixels, (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
    Image ga;
    ga.width = 1;
    ga.height = 1;
    ga.color = ColorType::GrayAlpha;
    ga.pixels = {9, 7};
    EXPECT_EQ(Image::convert(ga, ColorType::Rgba, SampleType::U8)->pixels, (std::vector<std::uint8_t>{9, 9, 9, 7}));
    EXPECT_FALSE(Image::convert(ga, ColorType::Rgb, SampleType::U8));
}

}  // namespace
