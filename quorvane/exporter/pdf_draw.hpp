// The display primitives of one sheet as PDF content. Consecutive primitives
// of one layer share one optional-content section; consecutive opaque strokes
// of one colour and width become subpaths of one path, which keeps large
// drawings of many short lines small; degenerate strokes become dots and
// points small squares; geometry far off the page is clipped before it is
// written. Raster images are not written.
#pragma once

#include <expected>
#include <optional>

#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/geometry.hpp"
#include "ostrel/varnic/surface.hpp"
#include "quorvane/exporter/pdf_state.hpp"
#include "quorvane/render/display.hpp"

namespace quorvane::exporter::pdf {

// Fails only when the library refuses to open or close a layer group.
std::expected<void, ostrel::varnic::VarnicError> draw_primitives(const render::DisplayList& list, const PageState& state,
                                                                 ostrel::varnic::Surface& surface);

// The closed rectangle path, or none when a coordinate is unusable or the corners are reversed.
std::optional<ostrel::varnic::Path> rect_path(double x0, double y0, double x1, double y1);

// A primitive's width in points: at most 100, 0 when unusable.
double width_points(float width_mm);

}  // namespace quorvane::exporter::pdf
