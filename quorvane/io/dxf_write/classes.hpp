// The CLASSES section of a written DXF file and the instance counts of its
// CLASS records. The section lists the application-defined record types the
// file may hold, from a fixed list whose optional rows depend on what the
// drawing holds and on the record release. Once the whole file is assembled
// and the kept foreign records (with CLASS records of their own) are merged
// in, one pass sets every CLASS record's instance count to the number of
// records of its type in the file; release 2000 carries no counts, so that
// pass removes them instead.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::classes {

// One CLASS record as the program writes it.
struct ClassRow {
    std::string_view record;
    std::string_view name;
    std::int64_t proxy_flags = 0;
    bool entity = false;

    bool operator==(const ClassRow&) const = default;
};

// The rows the drawing needs, in the order written. Reads the record release
// and the table-block, associativity and image plans of the context.
std::vector<ClassRow> class_rows(const doc::Drawing& drawing, const ctx::WriteContext& c);

// The whole section, from (0, "SECTION") to (0, "ENDSEC"), without counts.
void write_classes(TagWriter& w, const doc::Drawing& drawing, const ctx::WriteContext& c);

}  // namespace quorvane::io::dxf_write::classes

namespace quorvane::io::dxf_write::sections {

// For release 2000, drops every group 91 of the CLASS records; for later
// releases, gives each CLASS record a group 91 with the number of records
// named by its group 1 (ASCII case ignored). Linear in the number of tags.
void add_class_instance_counts(TagList& tags, Version record_release);

}  // namespace quorvane::io::dxf_write::sections
