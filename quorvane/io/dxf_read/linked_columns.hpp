// MText columns that files of releases before 2018 keep apart: the main MTEXT
// carries its column settings in "ACAD" extended data and names the MTEXT
// records that hold its further columns. The drawing keeps one MText with its
// columns, as release 2018 files do: the settings become the entity's
// columns, each further column's text follows the main text after a column
// break, and the further records go. Without this a save would write the
// columns back as independent texts.
#pragma once

#include "quorvane/doc/drawing.hpp"

namespace quorvane::io::dxf_read::linked_columns {

// Joins the columns of every MText of the drawing, in model space, the
// layouts and the blocks; a continuation is looked for in its main text's
// own space.
void join(doc::Drawing& d);

}  // namespace quorvane::io::dxf_read::linked_columns
