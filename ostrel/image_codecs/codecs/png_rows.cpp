#include "ostrel/image_codecs/codecs/png_rows.hpp"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>

namespace ostrel::image_codecs::codecs::png {

struct PngRows::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string* sink = nullptr;
    std::string error;
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    std::uint32_t written = 0;
    ColorType color = ColorType::Rgba;
    SampleType sample = SampleType::U8;
    bool finished = false;

    ~State() {
        if (png != nullptr) png_destroy_write_struct(&png, &info);
    }
};

namespace {

void append(png_structp png, png_bytep data, png_size_t len) {
    auto* s = static_cast<PngRows::State*>(png_get_io_ptr(png));
    s->sink->append(reinterpret_cast<const char*>(data), len);
}

void no_flush(png_structp) {}

[[noreturn]] void on_error(png_structp png, png_const_charp text) {
    static_cast<PngRows::State*>(png_get_error_ptr(png))->error = text != nullptr ? text : "";
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

int png_color(ColorType c) {
    switch (c) {
        case ColorType::Gray: return PNG_COLOR_TYPE_GRAY;
        case ColorType::GrayAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
        case ColorType::Rgb: return PNG_COLOR_TYPE_RGB;
        case ColorType::Rgba: return PNG_COLOR_TYPE_RGBA;
    }
    return PNG_COLOR_TYPE_RGBA;
}

CodecError failed(const PngRows::State& s) {
    return CodecError(fmt::format("The PNG could not be written ({}).", s.error.empty() ? "encoder error" : s.error));
}

}  // namespace

PngRows::PngRows(std::unique_ptr<State> state) : state_(std::move(state)) {}
PngRows::PngRows(PngRows&&) noexcept = default;
PngRows& PngRows::operator=(PngRows&&) noexcept = default;
PngRows::~PngRows() = default;

std::expected<PngRows, CodecError> PngRows::create(std::string& sink, const image::Image& first, std::uint32_t rows,
                                                   const EncodeSettings& settings) {
    if (first.width() == 0 || rows == 0 || first.width() > 0x7fffffff / 8 || rows > 0x7fffffff)
        return std::unexpected(CodecError(
            fmt::format("A PNG of {} by {} pixels cannot be written.", first.width(), rows)));
    auto s = std::make_unique<State>();
    s->sink = &sink;
    s->width = first.width();
    s->rows = rows;
    s->color = first.color();
    s->sample = first.sample();
    s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s.get(), on_error, on_warning);
    if (s->png != nullptr) s->info = png_create_info_struct(s->png);
    if (s->info == nullptr) return std::unexpected(CodecError("The PNG encoder could not be started."));
    State* raw = s.get();
    if (setjmp(png_jmpbuf(raw->png))) return std::unexpected(failed(*raw));
    png_set_write_fn(raw->png, raw, append, no_flush);
    png_set_IHDR(raw->png, raw->info, raw->width, rows, static_cast<int>(bytes_of(raw->sample) * 8),
                 png_color(raw->color), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(raw->png, std::clamp(settings.compression, 0, 9));
    png_write_info(raw->png, raw->info);
    if (raw->sample == SampleType::U16 && std::endian::native == std::endian::little) png_set_swap(raw->png);
    return PngRows(std::move(s));
}

std::expected<void, CodecError> PngRows::push(const image::Image& rows) {
    State* s = state_.get();
    if (s == nullptr || s->finished) return std::unexpected(CodecError("The PNG is already finished."));
    if (rows.width() != s->width || rows.color() != s->color || rows.sample() != s->sample)
        return std::unexpected(CodecError("Rows of another width or pixel type cannot join this PNG."));
    if (rows.height() > s->rows - s->written)
        return std::unexpected(CodecError(fmt::format("The PNG holds only {} rows.", s->rows)));
    if (setjmp(png_jmpbuf(s->png))) return std::unexpected(failed(*s));
    for (std::uint32_t y = 0; y < rows.height(); ++y)
        png_write_row(s->png, const_cast<png_bytep>(rows.row(y).data()));
    s->written += rows.height();
    return {};
}

std::expected<void, CodecError> PngRows::finish() {
    State* s = state_.get();
    if (s == nullptr || s->finished) return std::unexpected(CodecError("The PNG is already finished."));
    if (s->written != s->rows)
        return std::unexpected(
            CodecError(fmt::format("The PNG ends after {} of its {} rows.", s->written, s->rows)));
    if (setjmp(png_jmpbuf(s->png))) return std::unexpected(failed(*s));
    png_write_end(s->png, nullptr);
    s->finished = true;
    return {};
}

}  // namespace ostrel::image_codecs::codecs::png
