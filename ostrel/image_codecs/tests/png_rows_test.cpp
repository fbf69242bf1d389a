#include <gtest/gtest.h>

#include "ostrel/image_codecs/codecs/png_rows.hpp"
#include "ostrel/image_codecs/image_compare.hpp"
#include "ostrel/image_codecs/png_decode.hpp"

namespace ostrel::image_codecs {
namespace {

using codecs::png::PngRows;

image::Image rgba_rows(std::uint32_t width, std::uint32_t height, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return *image::Image::from_raw(width, height, ColorType::Rgba, SampleType::U8, std::move(bytes));
}

std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageFromRaw, RefusesAByteCountThatIsNotTheSize) {
    struct Case {
        std::uint32_t w, h;
        ColorType c;
        SampleType s;
        std::size_t bytes;
        bool ok;
    };
    const Case cases[] = {
        {2, 3, ColorType::Rgba, SampleType::U8, 24, true},  {2, 3, ColorType::Rgba, SampleType::U8, 23, false},
        {2, 3, ColorType::Rgb, SampleType::U16, 36, true},  {2, 3, ColorType::Gray, SampleType::U8, 7, false},
        {0, 5, ColorType::GrayAlpha, SampleType::U8, 0, true},
    };
    for (const Case& c : cases) {
        auto img = image::Image::from_raw(c.w, c.h, c.c, c.s, std::vector<std::uint8_t>(c.bytes));
        EXPECT_EQ(img.has_value(), c.ok) << c.w << "x" << c.h << " with " << c.bytes << " bytes";
        if (!img) {
            EXPECT_FALSE(img.error().message().empty());
        }
    }
}

TEST(PngRows, BandsOfRowsDecodeToThePixelsPushed) {
    const image::Image top = rgba_rows(5, 2, 1);
    const image::Image bottom = rgba_rows(5, 1, 99);
    std::string out;
    auto rows = PngRows::create(out, top, 3, EncodeSettings{});
    ASSERT_TRUE(rows.has_value());
    ASSERT_TRUE(rows->push(top).has_value());
    ASSERT_TRUE(rows->push(bottom).has_value());
    ASSERT_TRUE(rows->finish().has_value());
    auto back = png::decode_rgba(as_bytes(out));
    ASSERT_TRUE(back.has_value()) << back.error().message();
    EXPECT_EQ(back->width, 5u);
    EXPECT_EQ(back->height, 3u);
    std::vector<std::uint8_t> want(top.bytes().begin(), top.bytes().end());
    want.insert(want.end(), bottom.bytes().begin(), bottom.bytes().end());
    EXPECT_EQ(back->rgba, want);
}

TEST(PngRows, RefusesRowsThatDoNotFit) {
    std::string out;
    auto rows = PngRows::create(out, rgba_rows(4, 1, 0), 2, EncodeSettings{});
    ASSERT_TRUE(rows.has_value());
    EXPECT_FALSE(rows->push(rgba_rows(3, 1, 0)).has_value()) << "another width";
    EXPECT_FALSE(rows->push(rgba_rows(4, 3, 0)).has_value()) << "past the height";
    ASSERT_TRUE(rows->push(rgba_rows(4, 1, 0)).has_value());
    EXPECT_FALSE(rows->finish().has_value()) << "a row is missing";
    ASSERT_TRUE(rows->push(rgba_rows(4, 1, 0)).has_value());
    EXPECT_TRUE(rows->finish().has_value());
    EXPECT_FALSE(rows->finish().has_value()) << "finished twice";

    std::string none;
    EXPECT_FALSE(PngRows::create(none, rgba_rows(4, 1, 0), 0, EncodeSettings{}).has_value());
}

TEST(PngDecode, RefusesWhatIsNotAPng) {
    const std::string junk = "not a picture at all";
    EXPECT_FALSE(png::decode_rgba(as_bytes(junk)).has_value());
}

TEST(CompareRgba, AllowsAFewDifferingPixels) {
    std::vector<std::uint8_t> a(1000 * 4, 100);
    std::vector<std::uint8_t> b = a;
    for (int i = 0; i < 3; ++i) b[i * 4] = 255;  // 3 of 1000 may differ
    EXPECT_EQ(compare_rgba(1000, 1, a, 1000, 1, b), "");
    b[3 * 4] = 255;
    EXPECT_NE(compare_rgba(1000, 1, a, 1000, 1, b), "");
    b = a;
    for (std::size_t i = 0; i < b.size(); i += 4) b[i] = 140;  // within the channel tolerance
    EXPECT_EQ(compare_rgba(1000, 1, a, 1000, 1, b), "");
    EXPECT_NE(compare_rgba(1000, 1, a, 500, 2, a), "");
}

}  // namespace
}  // namespace ostrel::image_codecs
