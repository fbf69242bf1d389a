#include "quorvane/exporter/sheet.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "quorvane/render/paper.hpp"

namespace quorvane::exporter {

namespace {

constexpr double MAX_PAGE_MM = 5080.0;

bool inverted(const geom::Bounds2& b) { return !(b.min.x <= b.max.x && b.min.y <= b.max.y); }

io::IoError no_layout(std::string_view name) { return io::IoError{fmt::format("no layout `{}`", name)}; }

}  // namespace

double span_of(double a, double b) {
    const double d = b - a;
    if (std::isinf(d) && std::isfinite(a) && std::isfinite(b)) return std::numeric_limits<double>::max();
    return d;
}

double midpoint(double a, double b) {
    if ((a >= 0.0) == (b >= 0.0)) return a + (b - a) / 2.0;
    return a / 2.0 + b / 2.0;
}

geom::Vec2 centre_of(const geom::Bounds2& box) {
    if (inverted(box)) return {0.0, 0.0};
    return {midpoint(box.min.x, box.max.x), midpoint(box.min.y, box.max.y)};
}

const doc::Layout* find_layout(const doc::Drawing& drawing, std::string_view name) {
    for (const doc::Layout& l : drawing.layouts)
        if (ostrel::base::equals_ascii_nocase(l.name, name)) return &l;
    return nullptr;
}

std::expected<doc::Space, io::IoError> resolve_space(const doc::Drawing& drawing, const doc::Space& space) {
    if (space.is_model()) return space;
    const doc::Layout* l = find_layout(drawing, *space.layout);
    if (l == nullptr) return std::unexpected(no_layout(*space.layout));
    return doc::Space::paper(l->name);
}

std::expected<doc::PageSetup, io::IoError> page_for(const doc::Drawing& drawing, const doc::Space& space,
                                                    const PdfOptions& options) {
    doc::PageSetup page;
    if (space.is_model()) {
        page = render::paper::model_page(drawing);
    } else {
        const doc::Layout* l = find_layout(drawing, *space.layout);
        if (l == nullptr) return std::unexpected(no_layout(*space.layout));
        page = l->page_setup;
    }
    if (options.paper) {
        const render::paper::PaperSize* row = render::paper::paper_size(*options.paper);
        if (row == nullptr) return std::unexpected(io::IoError{fmt::format("unknown paper size `{}`", *options.paper)});
        page.paper = std::string(row->name);
        page.width_mm = row->width_mm;
        page.height_mm = row->height_mm;
    }
    if (options.size) {
        page.paper = fmt::format("User ({:.2f} x {:.2f} MM)", options.size->first, options.size->second);
        page.width_mm = std::min(options.size->first, MAX_PAGE_MM);
        page.height_mm = std::min(options.size->second, MAX_PAGE_MM);
    }
    if (options.landscape) page.landscape = *options.landscape;
    if (options.plot_style_table) page.plot_style_table = *options.plot_style_table;
    if (space.is_model()) {
        if (options.margins) page.margins_mm = *options.margins;
        const render::paper::PaperSize* row = render::paper::paper_size(page.paper);
        page.paper_mm = !(row != nullptr && row->inches);
    }
    page.width_mm = std::clamp(page.width_mm, 1.0, MAX_PAGE_MM);
    page.height_mm = std::clamp(page.height_mm, 1.0, MAX_PAGE_MM);
    return page;
}

PdfOptions with_saved_setup(const doc::Drawing& drawing, const doc::Space& space, const PdfOptions& options) {
    PdfOptions out = options;
    if (space.is_model()) return out;
    const doc::Layout* l = find_layout(drawing, *space.layout);
    if (l == nullptr) return out;
    if (out.fit == false && !out.scale) {
        out.window.reset();
        return out;
    }
    const render::paper::SavedPlot saved = render::paper::saved_plot(l->page_setup);
    const std::optional<double> saved_scale = saved.use_scale ? std::optional<double>(saved.scale) : std::nullopt;
    out.window = saved.window;
    if (!out.fit && !out.scale && saved.fit) {
        out.fit = true;
        out.scale = saved_scale;
    } else if (!out.scale) {
        out.scale = saved_scale;
    }
    if (!out.center && saved.window) out.center = saved.center;
    return out;
}

Sheet sheet_of(const doc::Drawing& drawing, const doc::PageSetup& page) {
    const render::paper::Sheet s = render::paper::sheet_of(drawing, page);
    return Sheet{s.printable, s.size, s.unit_mm, page};
}

std::expected<Sheet, io::IoError> sheet(const doc::Drawing& drawing, const doc::Space& space, const PdfOptions& options) {
    auto page = page_for(drawing, space, options);
    if (!page) return std::unexpected(std::move(page.error()));
    return sheet_of(drawing, *page);
}

bool is_fitted(const doc::Space& space, const PdfOptions& options) {
    return options.fit.value_or(space.is_model());
}

double fit_scale(const geom::Bounds2& printable, const geom::Bounds2& area) {
    if (inverted(area)) return 1.0;
    geom::Vec2 p{0.0, 0.0};
    if (!inverted(printable)) p = {span_of(printable.min.x, printable.max.x), span_of(printable.min.y, printable.max.y)};
    const geom::Vec2 d{std::max(span_of(area.min.x, area.max.x), 1e-12), std::max(span_of(area.min.y, area.max.y), 1e-12)};
    const double sx = p.x / d.x;
    const double sy = p.y / d.y;
    const double s = std::isnan(sy) ? sx : std::min(sx, sy);
    return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

Placement placement(const doc::Space& space, const geom::Bounds2& area, bool scaled, const Sheet& sheet,
                    const PdfOptions& options) {
    if (!space.is_model()) {
        if (!scaled) return {};
        return {centre_of(area), centre_of(sheet.area)};
    }
    if (options.center.value_or(true)) return {centre_of(area), centre_of(sheet.area)};
    Placement p;
    p.source = inverted(area) ? geom::Vec2{0.0, 0.0} : area.min;
    const geom::Vec2 offset = options.offset.value_or(geom::Vec2{0.0, 0.0});
    p.target = {sheet.area.min.x + offset.x / sheet.unit, sheet.area.min.y + offset.y / sheet.unit};
    return p;
}

}  // namespace quorvane::exporter
