// The drawing's layer states rebuilt from a DXF file's two stored forms: the
// standard records (one XRECORD per state in an "ACAD_LAYERSTATES"
// dictionary) and the program's own "QUORVANE_LAYERSTATES" entry, which holds
// the states the standard form cannot. The standard records win a name; the
// drawing's states are always replaced, by nothing when the file has none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/objects.hpp"

namespace quorvane::io::dxf_read::objects {

inline constexpr std::size_t MAX_LAYER_STATES = 100'000;
// Shared by every standard record of one file.
inline constexpr std::uint64_t LAYER_STATE_BUDGET = 268'435'456;

void layer_states_step(const Objects& objects, doc::Drawing& drawing, const ReadContext& rx);

}  // namespace quorvane::io::dxf_read::objects
