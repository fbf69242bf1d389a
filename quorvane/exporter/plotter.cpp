#include "quorvane/exporter/plotter.hpp"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "quorvane/exporter/pdf_sheets.hpp"
#include "quorvane/exporter/raster_png.hpp"
#include "quorvane/exporter/sheet.hpp"
#include "quorvane/exporter/space_list.hpp"
#include "quorvane/exporter/svg_export.hpp"

namespace quorvane::exporter::plotter {

namespace {

using nlohmann::json;

enum class Kind { Pdf, Png, Svg };

std::expected<Kind, io::IoError> output_of(const json& request) {
    if (!request.is_object()) return Kind::Pdf;
    auto it = request.find("output");
    if (it == request.end() || !it->is_string()) return Kind::Pdf;
    const std::string out = ostrel::base::to_ascii_lower(it->get_ref<const std::string&>());
    if (out == "pdf") return Kind::Pdf;
    if (out == "png") return Kind::Png;
    if (out == "svg") return Kind::Svg;
    return std::unexpected(io::IoError::unsupported_type(out));
}

bool svg_offset_asked(const json& request) {
    if (!request.is_object()) return false;
    auto out = request.find("output");
    auto center = request.find("center");
    return out != request.end() && out->is_string() &&
           ostrel::base::equals_ascii_nocase(out->get_ref<const std::string&>(), "svg") && center != request.end() &&
           center->is_boolean() && !center->get<bool>();
}

// The drawing with the request's margins on the layout's page setup, when it asks for them.
std::optional<doc::Drawing> with_layout_margins(const doc::Drawing& drawing, const doc::Space& space,
                                                const json& request) {
    if (space.is_model() || !request.is_object()) return std::nullopt;
    auto it = request.find("margins");
    if (it == request.end()) return std::nullopt;
    auto margins = read_margins(*it);
    if (!margins) return std::nullopt;
    doc::Drawing copy = drawing;
    for (doc::Layout& l : copy.layouts) {
        if (!ostrel::base::equals_ascii_nocase(l.name, *space.layout)) continue;
        l.page_setup.margins_mm = *margins;
        break;
    }
    return copy;
}

bool usable(const std::optional<geom::Bounds2>& w) { return w && w->min.x <= w->max.x && w->min.y <= w->max.y; }

}  // namespace

std::expected<Output, io::IoError> svg(const doc::Drawing& drawing, const doc::Space& given, const json& request) {
    const PdfOptions o = PdfOptions::from_json(request);
    auto space = resolve_space(drawing, given);
    if (!space) return std::unexpected(space.error());
    auto sh = sheet(drawing, *space, o);
    if (!sh) return std::unexpected(sh.error());
    const bool transparency = o.plot_transparency.value_or(sh->page.plot_transparency);
    if (!space->is_model()) {
        const geom::Bounds2 whole{{0.0, 0.0}, sh->size};
        svg::Exported e = svg::export_window_with(drawing, *space, whole, transparency);
        Output out{std::move(e.text), {}};
        note_truncated(out, e.truncated);
        return out;
    }
    const std::optional<geom::Bounds2> window = usable(o.window) ? o.window : std::nullopt;
    const geom::Bounds2 area = window ? *window : drawing.extents(*space);
    const bool fitted = o.fit != false;
    const double first = fitted ? fit_scale(sh->area, area) : o.scale.value_or(1.0);
    double tolerance = std::max(0.05 / (first * sh->unit), 1e-9);
    if (std::isinf(tolerance)) tolerance = 0.001;
    BuildSettings build;
    build.plot = true;
    build.tolerance = tolerance;
    build.lineweights = o.lineweights != false;
    build.transparency = transparency;
    build.plot_styles = plot_style_for(drawing, sh->page.plot_style_table);
    render::DisplayList list = build_space(drawing, *space, build);
    const double final_scale = fitted ? fit_scale(sh->area, window ? *window : list.bounds) : o.scale.value_or(1.0);
    apply_pens(list, sh->unit * final_scale);
    Output out{svg::export_list(list, window), {}};
    note_truncated(out, list.truncated);
    return out;
}

std::expected<Output, io::IoError> plot(const doc::Drawing& drawing, const doc::Space& space, const json& request) {
    if (auto ok = validate_plot_offset_json(request); !ok) return std::unexpected(ok.error());
    if (space.is_model() && svg_offset_asked(request))
        return std::unexpected(io::IoError{
            "model-space plot offsets are not supported for SVG; choose PDF/PNG or center the plot"});
    const std::optional<doc::Drawing> copy = with_layout_margins(drawing, space, request);
    const doc::Drawing& d = copy ? *copy : drawing;
    auto kind = output_of(request);
    if (!kind) return std::unexpected(kind.error());
    switch (*kind) {
        case Kind::Pdf: return pdf::plot(d, space, request);
        case Kind::Png: return raster::png_plot(d, space, request);
        case Kind::Svg: return svg(d, space, request);
    }
    return std::unexpected(io::IoError{"the plot output is not known"});
}

}  // namespace quorvane::exporter::plotter
