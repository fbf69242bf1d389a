// The options of one render build: what the caller asks to see and how finely.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "quorvane/doc/plot/plot_style.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::render::pipeline {

struct Options {
    // Output pixel size; 0 for PDF. Half of it is the text mesh tolerance.
    double pixel_size = 0.0;
    // Chord tolerance of curves, in drawing units.
    double tolerance = 0.01;
    // Off: solids and text are outlined.
    bool fills = true;
    // Off: every width is a hairline and plot-style lineweights are ignored.
    bool lineweights = true;
    bool linetypes = true;
    // Cell, dimension, tolerance and attribute texts are drawn only when set.
    bool texts = true;
    // Entity transparency is stamped on primitives only when set.
    bool transparency = true;
    // Once set, every further entity is passed over.
    std::shared_ptr<const std::atomic<bool>> cancel;
    // The visible rectangle in list coordinates; hatch patterns are made only
    // within it. None: patterns cover their whole boundary.
    std::optional<geom::Bounds2> window;
    // A layout viewport whose contents are left out (the canvas draws the one
    // being worked in by itself).
    std::optional<std::uint64_t> skip_viewport;
    // The length relative point sizes are a percentage of.
    double point_reference = 0.0;
    // The plot style table of the build; none lets a layout's own table apply.
    std::shared_ptr<const doc::plotstyle::PlotStyleTable> plot_styles;
};

}  // namespace quorvane::render::pipeline
