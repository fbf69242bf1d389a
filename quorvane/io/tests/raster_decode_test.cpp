#include <gtest/gtest.h>

#include <sys/mman.h>

#include "ostrel/image_codecs/tests/encode_fixtures.hpp"
#include "quorvane/io/raster/decode.hpp"

namespace {

using namespace quorvane::io;
using image_fixtures::bytes;

// A PNG that stores only its signature and header: enough for the size checks.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    s.append("\x08\x06\0\0\0", 5);
    return s;
}

TEST(RasterDecode, Refusals) {
    std::string truncated = image_fixtures::rgba_png(64, 64);
    truncated.resize(truncated.size() / 2);
    const struct {
        std::string data;
        std::string error;
    } cases[] = {
        {"GIF89a\1\0\1\0\0\0\0;", "image: not a PNG, JPEG, BMP or TIFF file"},
        {"RIFF\0\0\0\0WEBPVP8 ", "image: not a PNG, JPEG, BMP or TIFF file"},
        {"plain text", "image: not a PNG, JPEG, BMP or TIFF file"},
        {png_header(12000, 11000), "image: 12000 x 11000 pixels is more than 128 megapixels"},
        {png_header(0, 5), "image: the image is empty"},
        {truncated, "image: image data is truncated"},
    };
    for (const auto& c : cases) {
        auto r = raster::decode(bytes(c.data));
        ASSERT_FALSE(r) << c.error;
        EXPECT_EQ(r.error().message(), c.error);
    }
}

TEST(RasterDecode, FileSizeIsCheckedFirst) {
    const std::size_t n = raster::MAX_FILE_BYTES + 1;
    // Mapped but never touched: the check reads the length alone.
    void* p = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    auto r = raster::probe(std::span(static_cast<const std::byte*>(p), n));
    ::munmap(p, n);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "image: the file is larger than 256 MB");
}

TEST(RasterDecode, EachFormatToRgba) {
    std::vector<std::uint8_t> grey16 = {0xFF, 0xFF, 0x00, 0x00};  // big-endian samples, as stored
    const struct {
        const char* what;
        std::string data;
        std::uint32_t w, h;
        bool opaque;
    } cases[] = {
        {"RGBA PNG", image_fixtures::rgba_png(3, 2), 3, 2, true},
        {"RGBA PNG with alpha 254", image_fixtures::rgba_png(3, 2, 254), 3, 2, false},
        {"16-bit grey PNG", image_fixtures::png(2, 1, PNG_COLOR_TYPE_GRAY, 16, grey16), 2, 1, true},
        {"JPEG with orientation 6", image_fixtures::jpeg(4, 2, 6), 4, 2, true},
        {"BMP", image_fixtures::bmp24(5, 3), 5, 3, true},
        {"two-page TIFF", image_fixtures::tiff({{3, 2}, {7, 7}}), 3, 2, true},
    };
    for (const auto& c : cases) {
        auto r = raster::decode(bytes(c.data));
        ASSERT_TRUE(r) << c.what << ": " << r.error().message();
        EXPECT_EQ(r->raster.width, c.w) << c.what;
        EXPECT_EQ(r->raster.height, c.h) << c.what;
        EXPECT_EQ(r->raster.pixels.size(), std::size_t{c.w} * c.h * 4) << c.what;
        EXPECT_EQ(r->opaque, c.opaque) << c.what;
    }
    auto grey = raster::decode(bytes(image_fixtures::png(2, 1, PNG_COLOR_TYPE_GRAY, 16, grey16)));
    EXPECT_EQ(grey->raster.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
    // The first page's rows, as stored: red is the row number.
    auto first = raster::decode(bytes(image_fixtures::tiff({{1, 2}, {1, 2}}, 4)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->raster.pixels[0], 0);
    EXPECT_EQ(first->raster.pixels[4], 1);
}

}  // namespace
