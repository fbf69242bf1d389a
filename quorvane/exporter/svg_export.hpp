// A display list as one SVG document: a view box fitted to the drawing (with
// a small margin) or to an export window, a white background, and one element
// per primitive in drawing order. Drawing y grows upwards and SVG y grows
// downwards, so points are flipped against the view box's top edge. Raster
// images are not written.
#pragma once

#include <optional>
#include <string>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/render/display.hpp"

namespace quorvane::exporter::svg {

// The SVG of a display list, the window (when usable) shown without margin.
std::string export_list(const render::DisplayList& list, const std::optional<geom::Bounds2>& window);

struct Exported {
    std::string text;
    bool truncated = false;  // the list was cut short by the renderer's budget
};

// Builds the space's display list for file output and writes it.
Exported export_window_with(const doc::Drawing& drawing, const doc::Space& space,
                            const std::optional<geom::Bounds2>& window, bool transparency);

// Fixed-point text with exactly `decimals` digits after the point; NaN and
// infinite values as 0.
void append_fixed(std::string& out, double value, int decimals);

}  // namespace quorvane::exporter::svg
