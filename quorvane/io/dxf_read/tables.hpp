// The TABLES section of a DXF file: layers, linetypes, text styles, dimension
// styles, named views, viewport configurations and named coordinate systems
// for the drawing, and the handle lookups that the later stages of the read
// resolve references through (text styles, linetypes, layers, coordinate
// systems and block records, with each block record's insertion settings).
//
// Reading never fails: a record that cannot be used is passed over. A record
// whose name is already in the drawing (ASCII case ignored) replaces it in
// place, except a linetype, which never replaces an earlier one.
#pragma once

#include <span>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/context.hpp"

namespace quorvane::io::dxf_read::tables {

// One TABLES section (all its tags); a later section adds to what an earlier
// one read.
void tables(std::span<const ostrel::dxf::Tag> section, doc::Drawing& d, ReadContext& rx);

// One VPORT record (the tags after its group 0). `current` marks the record
// that stands for the current view, whose view also goes to the header.
void vport_record(doc::Drawing& d, std::span<const ostrel::dxf::Tag> tags, bool current);

}  // namespace quorvane::io::dxf_read::tables
