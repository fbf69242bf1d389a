// The VPORT table and the overall paper-space views of written layouts.
//
// The VPORT table carries the current model-space view as the configuration
// "*Active" (the header's saved view, or a view fitted to the extents when
// there is none), followed by the drawing's named tiled configurations.
//
// A layout read from a file that lacked the sheet's own viewport (number 1)
// still needs one for other programs to show its paper space, so the writer
// adds a VIEWPORT sized to the sheet right before the layout's first viewport.
// It carries a "PAPERVIEW" mark so that reading the file back drops it again.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::layout {

// The whole VPORT table, from its head to "ENDTAB". A named model UCS leaves
// a 345 placeholder in `TagWriter::pending_ucs` for the UCS table to fill.
void vport_table(TagWriter& w, const doc::Drawing& drawing, const geom::Bounds2& extents);

// Viewport handle -> index into the drawing's layouts, for every layout whose
// paper space has viewports but none numbered 1: the first of them.
std::unordered_map<doc::Handle, std::size_t> paper_views(const doc::Drawing& drawing);

// Called before each paper-space viewport is written: appends the generated
// overall viewport when `viewport` is the one `paper_views` picked for its
// layout, else nothing. `owner` is the block record of the paper space.
void paper_view(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& viewport, std::string_view owner,
                const ctx::WriteContext& c);

}  // namespace quorvane::io::dxf_write::layout
