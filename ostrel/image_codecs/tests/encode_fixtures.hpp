// Small image files made in memory for decoding tests: PNG of any colour type
// and depth, JPEG (optionally with an EXIF orientation), multi-page TIFF and
// uncompressed BMP.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

namespace image_fixtures {

inline void png_append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), n);
}
inline void png_flush(png_structp) {}

// Rows are packed samples of the colour type at the depth (16-bit big-endian as PNG stores them).
inline std::string png(std::uint32_t w, std::uint32_t h, int color_type, int depth, const std::vector<std::uint8_t>& data) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "PNG fixture failed";
        return {};
    }
    png_set_write_fn(png, &out, png_append, png_flush);
    png_set_IHDR(png, info, w, h, depth, color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = data.size() / h;
    for (std::uint32_t y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(data.data() + y * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline std::string rgba_png(std::uint32_t w, std::uint32_t h, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 100);
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    px[3] = alpha;
    return png(w, h, PNG_COLOR_TYPE_RGBA, 8, px);
}

// An RGB JPEG of flat grey; with an orientation, an EXIF block that stores it.
inline std::string jpeg(std::uint32_t w, std::uint32_t h, int orientation = 0) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    if (orientation != 0) {
        // "Exif\0\0", a little-endian TIFF header and one IFD entry: tag 0x112, SHORT, 1, value.
        const unsigned char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0,
                                      1, 0, 0, 0, static_cast<unsigned char>(orientation), 0, 0, 0, 0, 0, 0, 0};
        jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3, 128);
    while (c.next_scanline < h) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(buf), size);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

// One RGBA page per size, each filled with its page number in red.
inline std::string tiff(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pages, int orientation = 1) {
    static int counter = 0;
    const auto path = std::filesystem::temp_directory_path() /
                      ("qv_fixture_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".tif");
    TIFF* t = TIFFOpen(path.c_str(), "w");
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto [w, h] = pages[p];
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(t, TIFFTAG_ORIENTATION, orientation);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4, 255);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) row[x * 4] = static_cast<std::uint8_t>(p * 10 + y);
            TIFFWriteScanline(t, row.data(), y, 0);
        }
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
    std::ifstream in(path, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return out;
}

inline void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// A 24-bit BMP, bottom-up unless top_down; pixel (x, y) is (x, y, 7).
inline std::string bmp24(std::uint32_t w, std::uint32_t h, bool top_down = false) {
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    std::string s = "BM";
    put32(s, 54 + stride * h);
    put32(s, 0);
    put32(s, 54);
    put32(s, 40);
    put32(s, w);
    put32(s, top_down ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(h)) : h);
    put16(s, 1);
    put16(s, 24);
    for (int i = 0; i < 6; ++i) put32(s, 0);
    for (std::uint32_t r = 0; r < h; ++r) {
        const std::uint32_t y = top_down ? r : h - 1 - r;
        for (std::uint32_t x = 0; x < w; ++x) {
            s.push_back(7);
            s.push_back(static_cast<char>(y));
            s.push_back(static_cast<char>(x));
        }
        s.append(stride - w * 3, '\0');
    }
    return s;
}

inline std::span<const std::byte> bytes(const std::string& s) { return std::as_bytes(std::span(s)); }

}  // namespace image_fixtures
