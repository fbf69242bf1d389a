// A dimension's associations in the standard DXF form: the object-snap
// references and flags of a DIMASSOC object. The write plan gives an
// associative dimension its extension dictionary and DIMASSOC object only
// when this translation yields at least one reference; associations that the
// standard form cannot express are simply left out of it.
#pragma once

#include <cstdint>
#include <vector>

#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::assoc {

struct StdAssoc {
    // Bit i set when a reference was made for the i-th point of the kind.
    std::uint64_t flags = 0;
    // In the order of the kind's points.
    std::vector<ctx::OsnapRef> refs;
};

// Referenced entities are looked up in model space, then in each layout.
StdAssoc std_assoc_refs(const doc::Drawing& drawing, const doc::Dimension& dim);

}  // namespace quorvane::io::dxf_write::assoc
