// The groups every entity record of a written DXF file starts with (handle,
// reactors, extension dictionary, owner, the AcDbEntity properties and the
// record's subclass marker), the property groups of block-reference
// attributes, the extended data at the end of a DIMENSION record, and a few
// small list shapes the per-kind entity writer shares.
//
// Properties that are ByLayer are left out of a record; where a base is given
// (an attribute compared with its definition) an explicit ByLayer is written
// wherever the base was not ByLayer, so that reading the file back gives the
// same effective properties.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/doc/entities/attrib.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/insert.hpp"
#include "quorvane/doc/entities/polyface_mesh.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::common {

// The run from (5, handle) to (100, subclass): reactors (the associativity
// object first when `assoc` is given, then the writer's stored reactors), the
// extension dictionary of an associative dimension, the owner (also when
// empty), "AcDbEntity", (67, 1) in paper space, the layer and property groups,
// linetype scale, visibility, transparency and plot style. The subclass marker
// is left out when empty.
void common_x(TagWriter& w, const doc::Entity& entity, std::string_view owner, bool paper, std::string_view subclass,
              const ctx::AssocObj* assoc = nullptr);

// Groups 8, 6, 62, 420 and 370. Without a base, ByLayer linetype, colour and
// lineweight are left out; with one, ByLayer is written where the base differs.
void layer_and_props(TagList& tags, const doc::Common& props, const doc::Common* base = nullptr);

// The effective properties of one attribute of a block reference, and the
// base they were formed from (the common properties of the block's attribute
// definition with the same tag, or the defaults).
struct AttribCommon {
    doc::Common effective;
    doc::Common base;
};
AttribCommon attrib_common(const doc::Drawing& drawing, const doc::Entity& reference, const doc::Insert& insert,
                          const doc::Attrib& attrib);

// The DIMENSION record's extended data: its style overrides as the "ACAD"
// DSTYLE list, then the program's own ARCLEN, ASSOC and MARKS records under
// "QUORVANE". Nothing for a dimension that has none of them.
void dim_xdata(TagWriter& w, const doc::Dimension& dim, const ctx::WriteContext& c);

// The handles of a hatch's boundary objects that `keep` accepts, as handle
// texts in the hatch's order.
std::vector<std::string> source_handles(std::span<const doc::Handle> sources,
                                        const std::function<bool(doc::Handle)>& keep);
// The faces of a mesh that make a 3D face, in mesh order.
std::vector<doc::MeshFace> polyface_faces(const doc::PolyfaceMesh& mesh);
// Consecutive pieces of at most `size` characters (Unicode scalar values; a
// byte that is not valid UTF-8 counts as one); none for an empty text.
std::vector<std::string> text_pieces(std::string_view text, std::size_t size);

}  // namespace quorvane::io::dxf_write::common
