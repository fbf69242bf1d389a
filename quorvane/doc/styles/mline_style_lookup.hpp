// Finding a drawing's multiline styles by name, and the current style that a
// new multiline is made with. The multiline commands and the DXF writer come
// through here so they agree on which style a name means.
#pragma once

#include <string_view>

#include "quorvane/doc/styles/mline_style.hpp"

namespace quorvane::doc {

class Drawing;

// The drawing's first style whose name equals `name` with white space trimmed
// around it (the stored names are not trimmed), ASCII letter case ignored;
// null when none does. Valid while the drawing's style list is unchanged.
const MLineStyle* mline_style(const Drawing& drawing, std::string_view name);

// A copy of the style CMLSTYLE names (when it holds a text), else of the one
// named "STANDARD", else the default style. Always gives a style.
MLineStyle current_mline_style(const Drawing& drawing);

}  // namespace quorvane::doc
