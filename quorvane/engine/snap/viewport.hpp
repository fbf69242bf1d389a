// Snapping through layout viewports: the mapping between a viewport's frame on
// the sheet and the model space it shows. A search on a layout maps the cursor
// into each nearby viewport's model space, searches there and carries what it
// finds back onto the sheet, dropping points the frame does not show.
#pragma once

#include <optional>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/engine/snap/snap_hit.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::engine::snap::viewport {

// Only this many viewports of a layout, in draw order, are ever searched.
inline constexpr std::size_t MAX_VIEWPORTS = 256;

struct Projection {
    const doc::Viewport* viewport = nullptr;  // borrowed from the drawing
    doc::Handle handle;
    double scale = 1.0;         // sheet units per model unit
    geom::Bounds2 model;        // what the frame shows of model space
    geom::Bounds2 sheet;        // the frame on the sheet

    // The mapping of a viewport entity; none for the sheet's own view (id 1) and
    // for a viewport whose frame or view cannot be mapped.
    static std::optional<Projection> make(doc::Handle handle, const doc::Viewport& vp);

    Vec2 to_sheet(Vec2 model_point) const;
    Vec2 to_model(Vec2 sheet_point) const;
    // A hit found in model space, carried onto the sheet; none when it falls
    // outside the frame or cannot be mapped.
    std::optional<SnapHit> hit(const SnapHit& found) const;
};

// The viewports of a layout whose frames come within `radius` of the cursor, in
// draw order; empty for model space and for a layout name that names no layout.
std::vector<Projection> near(const doc::Drawing& drawing, const doc::Space& space, Vec2 cursor, double radius);

}  // namespace quorvane::engine::snap::viewport
