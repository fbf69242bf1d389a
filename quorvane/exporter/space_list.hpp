// The exporters' one road to the renderer: the display list of a whole space
// (model space, or a layout's sheet) built with the settings a file output
// asks for, the pens resolved for paper, and the glyphs kept for real PDF
// text. Keeping this in one place lets every exporter and the plotter build
// their lists alike.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/plot_style.hpp"
#include "quorvane/fonts/ttf_face.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/display.hpp"

namespace quorvane::exporter {

struct BuildSettings {
    double tolerance = 0.001;  // chord tolerance of curves, drawing units
    // The view height for point sizes relative to the view; 0 lets the drawing decide.
    double view_height = 0.0;
    std::shared_ptr<const doc::plotstyle::PlotStyleTable> plot_styles;
    bool lineweights = false;
    bool transparency = true;
    // Set by the plotter and the PDF writer: layer indices are recorded and plot styles apply.
    bool plot = false;
    // Points the whole list may hold; past it the list is cut short and says so.
    std::uint64_t point_limit = render::POINT_LIMIT;
};

// The display list of the space; a layout name must already be the drawing's own spelling.
render::DisplayList build_space(const doc::Drawing& drawing, const doc::Space& space, const BuildSettings& settings);

// Resolves the pens of a list for paper at that many paper millimetres per drawing unit.
void apply_pens(render::DisplayList& list, double mm_per_unit);

// One glyph of a text as the renderer laid it out, for writing it as real text.
struct PlotText {
    fonts::ttf::Face font;
    geom::Vec2 origin;  // on the baseline, drawing units
    geom::Vec2 x_axis;  // one em along the baseline
    geom::Vec2 y_axis;  // one em upwards
    char32_t character = 0;
    std::uint16_t glyph = 0;  // 0: no usable glyph
    std::uint32_t primitive = 0;  // the fill primitive drawing the same glyph
};

// The glyphs of a list that can be written as text.
std::vector<PlotText> plot_texts(const render::DisplayList& list);

// The plot style table a page setup names, shared; none for no table.
std::shared_ptr<const doc::plotstyle::PlotStyleTable> plot_style_for(const doc::Drawing& drawing,
                                                                     const std::string& name);

}  // namespace quorvane::exporter
