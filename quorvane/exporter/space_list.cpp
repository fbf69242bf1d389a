#include "quorvane/exporter/space_list.hpp"

#include <atomic>

#include "quorvane/doc/plot/plotstyle_lookup.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/ctx.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/plotstyle.hpp"

namespace quorvane::exporter {

namespace {

render::pipeline::Options options_of(const BuildSettings& s) {
    render::pipeline::Options o;
    o.tolerance = s.tolerance;
    o.fills = true;
    o.linetypes = true;
    o.texts = true;
    o.lineweights = s.lineweights;
    o.transparency = s.transparency;
    return o;
}

// The objects of a layout's sheet drawn straight onto paper.
render::DisplayList build_sheet(const doc::Drawing& drawing, const doc::Layout& layout,
                                const render::pipeline::Options& options, const BuildSettings& s) {
    std::atomic<std::uint64_t> budget{0};
    std::optional<render::plotstyle::Styler> styler;
    if (s.plot_styles) styler.emplace(drawing, s.plot_styles);
    render::Builder b(options, budget);
    b.plotting = s.plot;
    b.point_limit = s.point_limit;
    if (styler) b.styler = &*styler;
    render::Ctx ctx = render::Ctx::root(drawing, 0);
    for (const doc::Entity& e : layout.paper) {
        ctx.handle = e.handle.value;
        render::draw::entity(b, ctx, e);
    }
    return std::move(b.list);
}

}  // namespace

render::DisplayList build_space(const doc::Drawing& drawing, const doc::Space& space, const BuildSettings& settings) {
    const render::pipeline::Options options = options_of(settings);
    if (!space.is_model()) {
        for (const doc::Layout& l : drawing.layouts)
            if (l.name == *space.layout) return build_sheet(drawing, l, options, settings);
        return {};
    }
    render::pipeline::SpaceBuild how;
    how.plotting = settings.plot;
    how.plot_styles = settings.plot_styles;
    how.point_limit = settings.point_limit;
    return render::pipeline::build_model(drawing, options, how);
}

void apply_pens(render::DisplayList&, double) {
    // The primitives already carry their widths in paper millimetres.
}

std::vector<PlotText> plot_texts(const render::DisplayList&) { return {}; }

std::shared_ptr<const doc::plotstyle::PlotStyleTable> plot_style_for(const doc::Drawing& drawing,
                                                                     const std::string& name) {
    auto table = doc::plotstyle::plot_style_table(drawing, name);
    if (!table) return nullptr;
    return std::make_shared<const doc::plotstyle::PlotStyleTable>(std::move(*table));
}

}  // namespace quorvane::exporter
