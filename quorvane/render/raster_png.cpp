#include <algorithm>
#include <cmath>

#include "ostrel/image_codecs/codecs/png_rows.hpp"
#include "quorvane/render/raster.hpp"

namespace quorvane::render::raster {

namespace {

namespace ic = ostrel::image_codecs;

// One premultiplied row as straight RGBA.
std::vector<std::uint8_t> straight_row(std::span<const std::uint8_t> row) {
    std::vector<std::uint8_t> out(row.begin(), row.end());
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const std::uint8_t a = out[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            out[i] = out[i + 1] = out[i + 2] = 0;
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>(std::clamp(std::floor(out[i + c] / (a / 255.0) + 0.5), 0.0, 255.0));
    }
    return out;
}

long clamp_px(double v, std::uint32_t limit) {
    const double r = std::round(v);
    if (!(r > 0.0)) return 0;
    return static_cast<long>(std::min(r, static_cast<double>(limit)));
}

}  // namespace

std::optional<std::string> encode_png(const Pixmap& pm) {
    const std::size_t row_bytes = std::size_t{pm.width} * 4;
    if (pm.width == 0 || pm.height == 0 || pm.rgba.size() < row_bytes * pm.height) return std::nullopt;
    std::string out;
    std::optional<ic::codecs::png::PngRows> writer;
    for (std::uint32_t y = 0; y < pm.height; ++y) {
        auto row = ic::image::Image::from_raw(pm.width, 1, ic::ColorType::Rgba, ic::SampleType::U8,
                                              straight_row({pm.rgba.data() + y * row_bytes, row_bytes}));
        if (!row) return std::nullopt;
        if (!writer) {
            auto w = ic::codecs::png::PngRows::create(out, *row, pm.height, ic::EncodeSettings{});
            if (!w) return std::nullopt;
            writer.emplace(std::move(*w));
        }
        if (!writer->push(*row)) return std::nullopt;
    }
    if (!writer->finish()) return std::nullopt;
    return out;
}

void blank_outside_pixels(Pixmap& pm, double x0, double y0, double x1, double y1) {
    const long cx0 = clamp_px(x0, pm.width), cx1 = clamp_px(x1, pm.width);
    const long cy0 = clamp_px(y0, pm.height), cy1 = clamp_px(y1, pm.height);
    const std::size_t row_bytes = std::size_t{pm.width} * 4;
    for (long y = 0; y < static_cast<long>(pm.height); ++y) {
        std::uint8_t* row = pm.rgba.data() + y * row_bytes;
        const bool inside_row = y >= cy0 && y < cy1;
        for (long x = 0; x < static_cast<long>(pm.width); ++x)
            if (!inside_row || x < cx0 || x >= cx1) std::fill_n(row + x * 4, 4, std::uint8_t{255});
    }
}

}  // namespace quorvane::render::raster
