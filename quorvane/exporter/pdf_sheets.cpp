#include "quorvane/exporter/pdf_sheets.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "quorvane/exporter/sheet.hpp"

namespace quorvane::exporter::pdf {

namespace {

using nlohmann::json;

io::IoError too_many() { return io::IoError{fmt::format("at most {} sheets fit in one PDF", SHEET_LIMIT)}; }
io::IoError bad_layouts() { return io::IoError{"`layouts` must be a list of layout names"}; }

std::expected<std::vector<SheetItem>, io::IoError> page_items(const json& pages, const json& request,
                                                              const PdfOptions& options) {
    if (!pages.is_array()) return std::unexpected(io::IoError{"`pages` must be a list of {window, paper?, landscape?}"});
    if (pages.size() > SHEET_LIMIT) return std::unexpected(too_many());
    std::vector<SheetItem> items;
    for (const json& page : pages) {
        std::optional<geom::Bounds2> window;
        if (page.is_object())
            if (auto it = page.find("window"); it != page.end()) window = read_window(&*it);
        if (!window) return std::unexpected(io::IoError{"each page needs a `window` with two corners"});
        json keys = json::object();
        for (const char* k : {"paper", "landscape", "scale"}) keys[k] = page.contains(k) ? page[k] : json();
        for (const char* k : {"plotStyleTable", "lineweights", "margins", "text"})
            keys[k] = request.contains(k) ? request[k] : json();
        PdfOptions o = PdfOptions::from_json(keys);
        o.window = window;
        o.fit = true;
        o.compress = options.compress;
        items.push_back({doc::Space::model(), std::move(o)});
    }
    return items;
}

std::vector<doc::Space> all_spaces(const doc::Drawing& drawing) {
    std::vector<doc::Space> spaces;
    if (drawing.model.len() > 0) spaces.push_back(doc::Space::model());
    std::vector<const doc::Layout*> layouts;
    for (const doc::Layout& l : drawing.layouts) layouts.push_back(&l);
    std::stable_sort(layouts.begin(), layouts.end(),
                     [](const doc::Layout* a, const doc::Layout* b) { return a->tab_order < b->tab_order; });
    for (const doc::Layout* l : layouts) spaces.push_back(doc::Space::paper(l->name));
    return spaces;
}

std::expected<std::vector<doc::Space>, io::IoError> layout_spaces(const doc::Drawing& drawing, const json& layouts) {
    if (layouts.is_string() && ostrel::base::equals_ascii_nocase(layouts.get_ref<const std::string&>(), "all"))
        return all_spaces(drawing);
    if (!layouts.is_array()) return std::unexpected(bad_layouts());
    if (layouts.size() > SHEET_LIMIT) return std::unexpected(too_many());
    std::vector<doc::Space> spaces;
    for (const json& e : layouts) {
        if (!e.is_string()) return std::unexpected(bad_layouts());
        const std::string& name = e.get_ref<const std::string&>();
        if (ostrel::base::equals_ascii_nocase(name, "model")) {
            spaces.push_back(doc::Space::model());
            continue;
        }
        const doc::Layout* l = find_layout(drawing, name);
        if (l == nullptr) return std::unexpected(io::IoError{fmt::format("no layout `{}`", name)});
        spaces.push_back(doc::Space::paper(l->name));
    }
    return spaces;
}

bool offset_in_range(const PdfOptions& o) {
    if (!o.offset) return true;
    return std::isfinite(o.offset->x) && std::isfinite(o.offset->y) && std::fabs(o.offset->x) <= OFFSET_LIMIT_MM &&
           std::fabs(o.offset->y) <= OFFSET_LIMIT_MM;
}

}  // namespace

std::expected<Output, io::IoError> pdf_items(const doc::Drawing& drawing, const std::vector<SheetItem>& items,
                                             const PdfOptions& options) {
    if (items.empty()) return std::unexpected(io::IoError{"there are no sheets to plot"});
    for (const SheetItem& item : items)
        if (!offset_in_range(item.options))
            return std::unexpected(io::IoError{"plot offset must contain two finite values within ±100000 mm"});
    if (items.size() > SHEET_LIMIT) return std::unexpected(too_many());
    auto written = write_pdf(drawing, items, options, options.text_as_geometry);
    if (written) return std::move(*written);
    if (options.text_as_geometry || !written.error().is_text_failure()) return std::unexpected(written.error().into_io());
    auto again = write_pdf(drawing, items, options, true);
    if (!again) return std::unexpected(again.error().into_io());
    return std::move(*again);
}

std::expected<Output, io::IoError> pdf_sheets(const doc::Drawing& drawing, const std::vector<doc::Space>& spaces,
                                              const PdfOptions& options) {
    PdfOptions each = options;
    each.links.clear();
    std::vector<SheetItem> items;
    for (std::size_t i = 0; i < spaces.size() && i <= SHEET_LIMIT; ++i) items.push_back({spaces[i], each});
    return pdf_items(drawing, items, options);
}

std::expected<Output, io::IoError> plot(const doc::Drawing& drawing, const doc::Space& space, const json& request) {
    if (auto ok = validate_plot_offset_json(request); !ok) return std::unexpected(ok.error());
    const PdfOptions options = PdfOptions::from_json(request);
    if (request.is_object()) {
        if (auto it = request.find("pages"); it != request.end()) {
            auto items = page_items(*it, request, options);
            if (!items) return std::unexpected(items.error());
            return pdf_items(drawing, *items, options);
        }
        if (auto it = request.find("layouts"); it != request.end()) {
            auto spaces = layout_spaces(drawing, *it);
            if (!spaces) return std::unexpected(spaces.error());
            return pdf_sheets(drawing, *spaces, options);
        }
    }
    return pdf_sheets(drawing, {space}, options);
}

}  // namespace quorvane::exporter::pdf
