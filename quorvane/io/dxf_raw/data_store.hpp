// The data-store section ("ACDSDATA") written back.
//
// Files of release 2013 and later keep the modeller geometry of solids,
// regions and surfaces in a section of their own, linked to their entities by
// handle. The program keeps that section verbatim when it reads a file; on
// writing, the records whose entity is still written go back in, just before
// the end of the file. Schema records alone are never written.
#pragma once

#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::io::dxf_raw {

// Inserts the kept data-store section before the last "EOF" of `tags` (or at
// its end) when `modern` (release 2013 or later) is set and some kept record
// belongs to a written entity; otherwise leaves `tags` as they are.
void data_store(ostrel::dxf::TagList& tags, const doc::Drawing& drawing, bool modern);

}  // namespace quorvane::io::dxf_raw
