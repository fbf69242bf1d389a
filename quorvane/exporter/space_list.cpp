#include "quorvane/exporter/space_list.hpp"

#include "quorvane/doc/plot/plotstyle_lookup.hpp"
#include "quorvane/render/pen.hpp"
#include "quorvane/render/pipeline.hpp"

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
    o.point_reference = s.view_height;
    o.plot_styles = s.plot_styles;
    return o;
}

}  // namespace

render::DisplayList build_space(const doc::Drawing& drawing, const doc::Space& space, const BuildSettings& settings) {
    namespace pl = render::pipeline;
    const pl::Options options = options_of(settings);
    if (!space.is_model()) return pl::build_space(drawing, space, options, settings.plot);
    // Model space as the renderer builds it, with the caller's point budget.
    const pl::Options resolved = pl::with_point_view(drawing, space, options);
    const pl::SpaceBuild how{settings.plot, pl::style_table(drawing, space, resolved, settings.plot), true,
                             settings.point_limit};
    return pl::build_model(drawing, resolved, how);
}

void apply_pens(render::DisplayList& list, double mm_per_unit) { render::pen::apply(list, mm_per_unit); }

std::vector<PlotText> plot_texts(const render::DisplayList& list) {
    std::vector<PlotText> out;
    out.reserve(list.texts.size());
    for (const render::PlotText& t : list.texts) {
        if (t.prim >= render::TEXT_LINK_LOST || !t.font) continue;
        out.push_back(PlotText{fonts::ttf::Face{t.font, t.face}, t.position, {t.matrix[0], t.matrix[1]},
                               {t.matrix[2], t.matrix[3]}, t.ch, t.glyph, t.prim});
    }
    return out;
}

std::shared_ptr<const doc::plotstyle::PlotStyleTable> plot_style_for(const doc::Drawing& drawing,
                                                                     const std::string& name) {
    auto table = doc::plotstyle::plot_style_table(drawing, name);
    if (!table) return nullptr;
    return std::make_shared<const doc::plotstyle::PlotStyleTable>(std::move(*table));
}

}  // namespace quorvane::exporter
