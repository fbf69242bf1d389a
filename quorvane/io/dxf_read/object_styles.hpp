// Table and multileader styles from the style objects of a DXF file, and the
// table entities' style names and text heights settled against them. A style
// object is known by its handle and named by the dictionary that files it; a
// style the drawing already has under that name (ASCII case ignored) is
// replaced, so that the file's definition wins.
#pragma once

#include <string>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/styles/mleader_style.hpp"
#include "quorvane/io/dxf_read/objects.hpp"
#include "quorvane/io/dxf_read/reader_state.hpp"

namespace quorvane::io::dxf_read::objects {

void table_styles_step(const Objects& objects, doc::Drawing& drawing);
// Each table entity's style name and text height from its style object.
void table_style_fixes(const Objects& objects, doc::Drawing& drawing, const ReadContext& rx);
// The multileader styles, then the multileaders completed against them.
void mleader_styles_step(const Objects& objects, doc::Drawing& drawing, const ReadContext& rx);

// One MLEADERSTYLE object; what is missing or out of range takes its default.
doc::MLeaderStyle mleader_style(std::string name, Tags tags, const HandleNames& text_styles);

}  // namespace quorvane::io::dxf_read::objects
