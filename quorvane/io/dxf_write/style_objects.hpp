// The multileader-style and table-style parts of the OBJECTS section: the
// ACAD_MLEADERSTYLE dictionary with one MLEADERSTYLE per style, and the
// ACAD_TABLESTYLE dictionary with one TABLESTYLE per style. The model keeps
// only a few properties of a multileader style; every other group is a fixed
// default. A table style's three cell types go through the table codec.
//
// Each dictionary lists exactly the styles whose objects follow it: one
// object per (name, handle) pair the plan made, so no entry is left without
// its object.
#pragma once

#include <string_view>

#include "quorvane/io/dxf_write/objects_plan.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::sections::styles {

// The dictionary (owned by the root) under `dict`, then the styles.
void write_mleader_styles(TagWriter& w, const ObjectsPlan& plan, std::string_view dict);
void write_table_styles(TagWriter& w, const ObjectsPlan& plan);

}  // namespace quorvane::io::dxf_write::sections::styles
