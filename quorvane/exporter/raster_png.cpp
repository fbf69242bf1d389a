#include "quorvane/exporter/raster_png.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "quorvane/exporter/sheet.hpp"
#include "quorvane/exporter/space_list.hpp"
#include "quorvane/render/raster.hpp"

namespace quorvane::exporter::raster {

namespace {

using nlohmann::json;
namespace rr = render::raster;

constexpr double PIXEL_BUDGET = 40'000'000.0;
constexpr double SIDE_LIMIT = 16'384.0;

io::IoError render_failed() { return io::IoError{"render failed"}; }

// The view that shows the rectangle in the image, shrunk by `factor`.
rr::View fitted_view(const geom::Bounds2& r, std::uint32_t width, std::uint32_t height, double factor) {
    rr::View v;
    v.width = width;
    v.height = height;
    if (!(r.min.x <= r.max.x && r.min.y <= r.max.y)) return v;
    const double dx = std::max(span_of(r.min.x, r.max.x), 1e-9), dy = std::max(span_of(r.min.y, r.max.y), 1e-9);
    const double s = std::min(width / dx, height / dy) * factor;
    v.scale = std::isfinite(s) && s > 0.0 ? s : 1.0;
    v.centre = centre_of(r);
    return v;
}

std::expected<Output, io::IoError> encoded(const render::DisplayList& list, std::optional<rr::Pixmap> pixmap) {
    if (!pixmap) return std::unexpected(render_failed());
    auto png = rr::encode_png(*pixmap);
    if (!png) return std::unexpected(render_failed());
    Output out{std::move(*png), {}};
    note_truncated(out, list.truncated);
    return out;
}

double resolution_of(const json& request) {
    double r = 300.0;
    if (request.is_object())
        if (auto it = request.find("resolution"); it != request.end() && it->is_number()) {
            const double v = it->get<double>();
            if (std::isfinite(v)) r = v;
        }
    return std::clamp(r, 50.0, 2400.0);
}

std::uint32_t pixels(double v) { return static_cast<std::uint32_t>(std::clamp(std::round(v), 1.0, SIDE_LIMIT)); }

}  // namespace

std::expected<Output, io::IoError> png_of_space(const doc::Drawing& drawing, const doc::Space& space, std::uint32_t width,
                                                std::uint32_t height, const std::optional<geom::Bounds2>& window) {
    BuildSettings s;
    s.tolerance = 0.001;
    s.transparency = true;
    const render::DisplayList list = build_space(drawing, space, s);
    const rr::View view = window ? fitted_view(*window, width, height, 1.0) : fitted_view(list.bounds, width, height, 0.95);
    rr::RasterOptions ro;
    ro.line_px = 1.0f;
    ro.px_per_mm = 0.0f;
    ro.background = {33, 40, 48};
    ro.anti_alias = true;
    return encoded(list, rr::render(list, view, ro));
}

std::expected<Output, io::IoError> png_plot(const doc::Drawing& drawing, const doc::Space& given, const json& request) {
    const PdfOptions read = PdfOptions::from_json(request);
    auto space = resolve_space(drawing, given);
    if (!space) return std::unexpected(space.error());
    const PdfOptions o = with_saved_setup(drawing, *space, read);
    auto sh = sheet(drawing, *space, o);
    if (!sh) return std::unexpected(sh.error());
    const double q = sh->unit / 25.4 * resolution_of(request);
    const double W = sh->size.x * q, H = sh->size.y * q;
    const double k = std::min({std::sqrt(PIXEL_BUDGET / std::max(W * H, 1.0)), SIDE_LIMIT / std::max(std::max(W, H), 1.0), 1.0});
    if (!(k > 0.0)) return std::unexpected(io::IoError{"the sheet is too large to plot as an image"});
    const double S = q * k;
    const bool fitted = is_fitted(*space, o);
    const bool scaled = space->is_model() || o.fit == true;
    const std::optional<geom::Bounds2> window = o.window && !o.window->is_empty() ? o.window : std::nullopt;
    const bool placed = window || scaled;
    const geom::Bounds2 first_area = window ? *window : drawing.extents(*space);
    const double first = scaled && fitted ? fit_scale(sh->area, first_area) : o.scale.value_or(1.0);

    BuildSettings build;
    build.plot = true;
    build.plot_styles = plot_style_for(drawing, sh->page.plot_style_table);
    build.tolerance = std::max(0.2 / (S * first), 1e-9);
    build.lineweights = o.lineweights.value_or(space->is_model() ? true : sh->page.lineweights);
    build.transparency = o.plot_transparency.value_or(sh->page.plot_transparency);
    render::DisplayList list = build_space(drawing, *space, build);

    const geom::Bounds2 area = window ? *window : list.bounds;
    double s = first;
    if (scaled && fitted) s = fit_scale(sh->area, area);
    else if (scaled) s = o.scale.value_or(1.0);
    apply_pens(list, sh->unit * s);
    Placement p;
    if (placed) p = placement(window ? doc::Space::model() : *space, area, scaled, *sh, o);

    const std::uint32_t w = pixels(sh->size.x * S), h = pixels(sh->size.y * S);
    rr::View view;
    view.width = w;
    view.height = h;
    view.scale = S * s;
    view.centre = {p.source.x + (w / (2.0 * S) - p.target.x) / s, p.source.y + (h / (2.0 * S) - p.target.y) / s};
    rr::RasterOptions ro;
    ro.background = {255, 255, 255};
    ro.px_per_mm = build.lineweights ? static_cast<float>(S / sh->unit) : 0.0f;
    std::optional<rr::Pixmap> pixmap = rr::render(list, view, ro);
    if (pixmap && placed)
        rr::blank_outside_pixels(*pixmap, sh->area.min.x * S, h - sh->area.max.y * S, sh->area.max.x * S,
                                 h - sh->area.min.y * S);
    return encoded(list, std::move(pixmap));
}

}  // namespace quorvane::exporter::raster
