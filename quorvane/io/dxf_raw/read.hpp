// Keeping what a DXF file holds and the drawing does not interpret.
//
// The DXF reader builds the drawing from a file's tags, then hands the file's
// sections and the drawing to `read`, which compares the two and keeps the
// rest in a new kept-record store: foreign objects, class records, links to
// kept extension dictionaries and reactors, extended data of foreign
// applications (put on the entities themselves), entities of unknown kind and
// the data store. Handles are kept as the source has them; the writer gives
// kept records new ones.
//
// Reading never fails and reports nothing: a record that does not qualify is
// skipped, and every limit cuts silently.
#pragma once

#include <span>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::io::dxf_raw {

// Replaces the drawing's kept-record store when anything was kept, and puts
// kept extended data on the entities. The drawing must be complete (tables,
// blocks, layouts and entities with their handles) and held by nobody else.
void read(std::span<const ostrel::dxf::SectionRef> sections, doc::Drawing& drawing);

}  // namespace quorvane::io::dxf_raw
