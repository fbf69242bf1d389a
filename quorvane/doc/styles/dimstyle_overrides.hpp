// The dimension-variable side of the drawing: which DIMxxx header variables
// differ from the current dimension style (the overrides that new dimensions
// get and that the DXF header writer stores), and the reverse step that makes
// those variables follow the style again after it changed. The per-style
// operations (`DimStyle::apply_fields`, `with_overrides`, `follow_text`) are
// declared with the style record.
#pragma once

#include "quorvane/doc/styles/dimstyle.hpp"

namespace quorvane::doc {

class Drawing;

// The current style: DIMSTYLE when it holds a text, else "Standard", looked
// up ignoring ASCII case. None when no style has that name.
const DimStyle* current_dim_style(const Drawing& d);

// DIMxxx header variables whose value the current style would take and that
// differ from it, keyed by JSON key, with values in the style's JSON form.
// Empty when the current style is missing.
OverrideMap dim_overrides(const Drawing& d);

// Rewrites every DIMxxx variable the header already holds to the current
// style's value in the variable's own kind, removing those that kind cannot
// hold (colours, fractions in an Int, points). Adds no variable.
void sync_dim_vars(Drawing& d);

}  // namespace quorvane::doc
