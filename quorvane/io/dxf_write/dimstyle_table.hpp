// The DIMSTYLE table of a written DXF file: one record per dimension style of
// the drawing, in the drawing's order. Each value goes under its DIMSTYLE
// group code when the release named in the header knows that code; a newer
// value that differs from the default style travels instead in the program's
// own extended data ("QUORVANE", list "DIMVARS"), which the file reader takes
// back, so that every setting of a style survives a file of an older release.
// Text styles, arrowhead blocks and linetypes are written as the handles the
// writer context holds for them; a name without a handle writes no group.
#pragma once

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::dimstyle {

// The whole table, from its head to "ENDTAB". The text-style, linetype and
// arrowhead-block maps of the context must be complete.
void write_dimstyle_table(TagWriter& w, const ctx::WriteContext& c, const doc::Drawing& drawing, Version header_release);

// One record of the table owned by `table` (the table's handle text).
void write_dimstyle_record(TagWriter& w, const ctx::WriteContext& c, const doc::DimStyle& style, std::string_view table,
                           Version header_release);

}  // namespace quorvane::io::dxf_write::dimstyle
