#include "quorvane/exporter/framed.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "quorvane/base/number_text.hpp"
#include "quorvane/doc/store/format.hpp"
#include "quorvane/exporter/pdf_sheets.hpp"
#include "quorvane/exporter/raster_png.hpp"
#include "quorvane/exporter/save.hpp"
#include "quorvane/exporter/svg_export.hpp"
#include "quorvane/io/source/extension.hpp"

namespace quorvane::exporter {

namespace {

constexpr double WINDOW_LIMIT = 1e12;

// Shortest round-trip decimal form without an exponent.
std::string plain_number(double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

}  // namespace

std::expected<void, io::IoError> check_window(const geom::Bounds2& w) {
    const double c[4] = {w.min.x, w.min.y, w.max.x, w.max.y};
    double m = 0.0;
    for (double v : c) {
        if (!std::isfinite(v)) return std::unexpected(io::IoError{"export window: coordinates must be finite numbers"});
        m = std::max(m, std::fabs(v));
    }
    if (m > WINDOW_LIMIT) return std::unexpected(io::IoError{"export window: coordinates must lie within ±1e12"});
    const double width = w.max.x - w.min.x, height = w.max.y - w.min.y;
    const double tolerance = std::max(m, 1.0) * 1e-9;
    if (width < tolerance || height < tolerance)
        return std::unexpected(io::IoError{fmt::format("export window: width and height must be positive (got {} x {})",
                                                       plain_number(width), plain_number(height))});
    return {};
}

std::expected<Output, io::IoError> png_framed(const doc::Drawing& drawing, const doc::Space& space, std::uint32_t width,
                                              std::uint32_t height, const std::optional<geom::Bounds2>& window) {
    return raster::png_of_space(drawing, space, width, height, window);
}

std::expected<Output, io::IoError> write_framed(const doc::Drawing& drawing, std::string_view path,
                                                const std::optional<geom::Bounds2>& window) {
    const std::optional<doc::Format> format = doc::format_from_path(std::string(path));
    if (format == doc::Format::Dwt) return write_framed(drawing, std::string(path) + ".dwg", std::nullopt);
    const bool pictured = format == doc::Format::Svg || format == doc::Format::Png || format == doc::Format::Pdf;
    if (window && pictured)
        if (auto ok = check_window(*window); !ok) return std::unexpected(ok.error());
    if (!format) return std::unexpected(io::IoError::unsupported_type(io::source::ext(path)));
    switch (*format) {
        case doc::Format::Dxf:
        case doc::Format::Dwg: return write_with(drawing, path, SaveOptions{});
        case doc::Format::Svg: {
            svg::Exported e = svg::export_window_with(drawing, doc::Space::model(), window, true);
            Output out{std::move(e.text), {}};
            note_truncated(out, e.truncated);
            return out;
        }
        case doc::Format::Png:
            return png_framed(drawing, doc::Space::model(), PNG_EXPORT_WIDTH, PNG_EXPORT_HEIGHT, window);
        case doc::Format::Pdf: {
            PdfOptions o = PdfOptions::from_json(nlohmann::json::object());
            o.window = window;
            return pdf::pdf_sheets(drawing, {doc::Space::model()}, o);
        }
        case doc::Format::Svgz:
        case doc::Format::Dwt: break;
    }
    return std::unexpected(io::IoError::unsupported_type(io::source::ext(path)));
}

std::expected<std::string, std::string> export_for_hook(const doc::Drawing& drawing, std::string_view path) {
    auto out = write_framed(drawing, path, std::nullopt);
    if (!out) return std::unexpected(out.error().message());
    return std::move(out->bytes);
}

}  // namespace quorvane::exporter
