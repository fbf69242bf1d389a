// The layer-state and dimension-associativity parts of the OBJECTS section,
// written from the per-write plans of the writer context: the LAYER table's
// extension dictionary with its ACAD_LAYERSTATES dictionary and one XRECORD
// per saved state, and for each associative dimension its extension
// dictionary with the DIMASSOC object and its object-snap references. The
// records that point at these (the LAYER table and the dimensions) are
// written elsewhere with the same handles.
#pragma once

#include <cstdint>

#include "quorvane/color/color.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/styles/layer.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::sections::assoc_objects {

// Nothing when the plan holds no standard-form state.
void write_layer_states(TagWriter& w, const doc::Drawing& drawing, const ctx::WriteContext& c);
// In ascending order of dimension handle.
void write_dim_assoc(TagWriter& w, const ctx::WriteContext& c);

// The colour index of a saved layer: ByLayer 255, ByBlock 1, an index (0
// raised to 1), a true colour the nearest palette entry.
std::int64_t state_color_index(const color::Color& color);
// 0 for an opaque layer, else 0x02000000 plus the alpha of at most 90 percent.
std::int64_t state_transparency(std::uint8_t percent);

}  // namespace quorvane::io::dxf_write::sections::assoc_objects
