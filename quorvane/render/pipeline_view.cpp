#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/plot/plotstyle_lookup.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render::pipeline {

namespace {

// A side between finite corners that overflows counts as the largest finite value.
double side(double lo, double hi) {
    const double d = hi - lo;
    return std::isfinite(d) ? d : std::numeric_limits<double>::max();
}

bool needs_reference(std::int64_t mode) {
    const std::int64_t figure = mode & 31;
    return figure == 2 || figure == 3 || figure == 4 || (mode & 32) != 0 || (mode & 64) != 0;
}

geom::Bounds2 finite_box(std::span<const geom::Vec2> pts) {
    geom::Bounds2 b;
    for (const geom::Vec2& p : pts) b.extend(p);
    return b;
}

bool corner_near(geom::Vec2 a, geom::Vec2 b) { return (a - b).len() <= (b.len() + 1.0) * 1e-9; }

}  // namespace

Options with_point_view(const doc::Drawing& drawing, const doc::Space& space, const Options& options) {
    Options out = options;
    const std::optional<double> size = props::header_f64(drawing, "PDSIZE");
    if (size && std::isfinite(*size) && *size > 0.0) return out;
    const doc::HVal* mode = drawing.header.get("PDMODE");
    if (mode == nullptr) return out;
    if (std::isfinite(out.point_reference) && out.point_reference > 0.0) return out;
    if (!needs_reference(mode->as_i64().value_or(0))) return out;
    const geom::Bounds2 ext = drawing.extents(space);
    if (ext.is_empty()) {
        out.point_reference = 0.0;
        return out;
    }
    out.point_reference = std::max(side(ext.min.y, ext.max.y), 0.001 * side(ext.min.x, ext.max.x));
    return out;
}

std::shared_ptr<const doc::plotstyle::PlotStyleTable> style_table(const doc::Drawing& drawing,
                                                                  const doc::Space& space, const Options& options,
                                                                  bool plot) {
    if (options.plot_styles) return options.plot_styles;
    if (plot || space.is_model()) return nullptr;
    for (const doc::Layout& l : drawing.layouts) {
        if (!ostrel::base::equals_ascii_nocase(l.name, *space.layout)) continue;
        if (!l.page_setup.show_plot_styles) return nullptr;
        auto table = doc::plotstyle::plot_style_table(drawing, l.page_setup.plot_style_table);
        if (!table) return nullptr;
        return std::make_shared<const doc::plotstyle::PlotStyleTable>(std::move(*table));
    }
    return nullptr;
}

void relink_viewport_texts(DisplayList& list) {
    for (std::size_t i = list.layers.size(); i < list.prims.size(); ++i) {
        DPrim& p = list.prims[i];
        list.layers.push_back(static_cast<std::uint32_t>(p.owner & 0xFFFFFFFFu));
        const std::uint64_t k = p.owner >> 32;
        p.owner = 0;
        if (k == 0 || k - 1 >= list.texts.size()) continue;
        PlotText& t = list.texts[k - 1];
        const geom::Bounds2 box = finite_box(display::range(list, p));
        const bool match = t.prim == TEXT_UNLINKED && p.kind == PrimKind::Fill && p.count == t.mesh_points &&
                           !box.is_empty() && corner_near(t.bounds.min, box.min) && corner_near(t.bounds.max, box.max);
        t.prim = !match ? TEXT_LINK_LOST : i <= TEXT_LINK_LOST - 1 ? static_cast<std::uint32_t>(i) : TEXT_UNLINKED;
    }
}

}  // namespace quorvane::render::pipeline
