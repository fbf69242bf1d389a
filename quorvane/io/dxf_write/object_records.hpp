// A drawing's non-graphical records as a DXF file would hold them.
//
// The interpreter's access to tables, block definitions and objects reads
// them in their file form: every TABLES record but "ENDTAB", every "BLOCK"
// record and every OBJECTS record, each with its stable identity. The list
// comes from writing the drawing as a release-2018 file, kept records merged
// in, so it always agrees with what a save writes. It sits with the writer
// because it writes; it carries the kept-record listing's name, whose
// stream form it completes.
#pragma once

#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_raw/records.hpp"

namespace quorvane::io::dxf_raw {

// The table, block and object records of the drawing as written, in that
// order. The whole drawing is written for each call.
std::vector<ObjectRecord> object_records(const doc::Drawing& drawing);

}  // namespace quorvane::io::dxf_raw
