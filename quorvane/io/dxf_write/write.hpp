// The DXF writing driver: one drawing becomes the complete tag list of a DXF
// file, in file order (HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS and
// "EOF"), with the records the drawing kept from the file it was read from
// merged back in. On top of it sit the ASCII backup writer and the text the
// DWG encoder reads.
//
// Two releases steer a write: the header release names the release in
// "$ACADVER", picks the code page and the TABLES records; the record release
// shapes entities, objects, classes and the data store. A plain DXF file uses
// one release for both; only the DWG text differs. Nothing here fails: what a
// drawing lacks is simply not written, and what a release cannot hold is left
// out and reported, so that the application can confirm a lossy save.
#pragma once

#include <string>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "ostrel/dxf/version.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/store.hpp"
#include "quorvane/io/dxf_write/dropped.hpp"

namespace quorvane::io::dxf_write {

// The tags of a saved file, with the kept records the save left out.
struct Saved {
    ostrel::dxf::TagList tags;
    Dropped dropped;
};

// A file's text, with the kept records the write left out.
struct Written {
    std::string text;
    Dropped dropped;
};

namespace sections {

// The tags of the whole file and what it could not hold. `frozen_341` writes
// a viewport's frozen layers under code 341 (the file front end sets it for
// release 2000 only).
Saved save_tags(const doc::Drawing& drawing, ostrel::dxf::version::Version header_release,
                ostrel::dxf::version::Version record_release, bool frozen_341);

// The tags of the whole file alone.
ostrel::dxf::TagList tags_for(const doc::Drawing& drawing, ostrel::dxf::version::Version header_release,
                              ostrel::dxf::version::Version record_release, bool frozen_341);

// Adds the external-reference flags (4, plus 8 for an overlay) to group 70 of
// the BLOCK records of the drawing's referenced blocks and puts the path into
// their group 1. The BLOCK_RECORD records and the entities stay as they are.
void mark_xrefs(ostrel::dxf::TagList& tags, const doc::Drawing& drawing);

}  // namespace sections

namespace layout {

// A paper space in the order it is written: the viewports numbered 1 first,
// then every other entity, each part in draw order.
std::vector<const doc::Entity*> sheet_first(const doc::EntityStore& paper);

}  // namespace layout

// The drawing as release-2000 ASCII DXF text with every character outside
// ASCII written as "\U+XXXX", and what it left out.
Written write(const doc::Drawing& drawing);

// The ASCII DXF text the DWG encoder reads: the header names release 2000,
// the records follow `release`, and the proxy record names and one subclass
// marker are spelt exactly as the encoder expects them.
std::string dwg_bridge(const doc::Drawing& drawing, ostrel::dxf::version::Version release);

}  // namespace quorvane::io::dxf_write
