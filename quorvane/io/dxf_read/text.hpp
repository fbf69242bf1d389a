// Readers of the DXF records of single-line text, multiline text, attribute
// definitions and attributes. Each works on one record's tags, takes the first
// tag of each group it looks for, and never fails: a missing or unreadable
// value gives the default of its field.
#pragma once

#include <string_view>

#include "quorvane/doc/entities/attrib.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/doc/entities/text.hpp"
#include "quorvane/io/dxf_read/common.hpp"

namespace quorvane::io::dxf_read::text {

// TEXT, and the text part of ATTDEF and ATTRIB records. Text in a mirrored
// object coordinate system is brought into world coordinates.
doc::Text text_from(const RecordView& t);
// MTEXT, and the embedded MText of a multiline attribute; of `common` only
// the extrusion's z is used (a mirrored text turns half a turn).
doc::MText mtext_from(Tags tags, const doc::Common& common);
doc::Attrib attdef(Tags tags, const doc::Common& common);
doc::AttribModes attrib_modes(Tags tags);
// The properties an attribute sets apart from its block reference on `owner_layer`.
doc::AttribProps attrib_props(const RecordView& t, std::string_view owner_layer);

}  // namespace quorvane::io::dxf_read::text
