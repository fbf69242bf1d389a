// The options of one render build.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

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
    // The visible rectangle in list coordinates, when the build is for one view:
    // pattern work outside it is skipped.
    std::optional<geom::Bounds2> window;
    // Once set, every further entity is passed over.
    std::shared_ptr<const std::atomic<bool>> cancel;
};

}  // namespace quorvane::render::pipeline
