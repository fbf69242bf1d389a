// The TABLES section of a written DXF file, up to the BLOCK_RECORD table that
// the driver adds itself: the viewport, linetype, layer, text-style, view,
// UCS, application-id and dimension-style tables, in that order, with the
// records the drawing holds in the drawing's order.
//
// Besides the tags, writing the tables fills the name maps that later
// sections resolve references through: LTYPE and STYLE handles in the writer
// context, LAYER and UCS handles in the tag writer, and the LAYER table's
// handle in the layer-state plan. Some references point forward (a linetype
// element names a text style written after it, the active viewport names a
// UCS written after it), so they are written as placeholders and filled in
// once the records they name have handles.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write {

namespace layout {

// A table head under a new handle, with the extension dictionary when one is
// given; returns the table's handle, which its records name as owner.
std::string table_head_x(TagWriter& w, std::string_view name, std::size_t count, const std::optional<std::string>& xdict);

// The head of one table record under a new handle (group 105 instead of 5 for
// "DIMSTYLE"); returns the record's handle.
std::string record_head(TagWriter& w, std::string_view record, std::string_view owner, std::string_view subclass);

}  // namespace layout

namespace common {

// The extended data that marks a style as annotative.
void annotative_xdata(TagWriter& w);

}  // namespace common

namespace sections {

// Opens the section and writes every table but BLOCK_RECORD. The extents are
// model space's, for the view of the active viewport. Returns the linetype
// handles by upper-case name (the first record of a name wins).
NameHandles write_tables(TagWriter& w, const doc::Drawing& drawing, ctx::WriteContext& c, const geom::Bounds2& extents,
                         Version header_release);

}  // namespace sections

}  // namespace quorvane::io::dxf_write
