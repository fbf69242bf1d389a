// The copy of a drawing that is saved while external references are loaded:
// references are written as references, without the content loaded into
// their block definitions and without the symbols that came with them
// (named "reference|symbol"). The open drawing is never changed.
#pragma once

#include <optional>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::io::dxf_xref {

// None when the drawing can be written as it is.
std::optional<doc::Drawing> saved_view(const doc::Drawing& drawing);

}  // namespace quorvane::io::dxf_xref
