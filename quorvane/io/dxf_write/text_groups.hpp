// The groups of single-line texts, attributes and attribute definitions that
// follow their common run, and the embedded MText of a multiline attribute.
//
// A justified text is stored with its alignment point as the anchor, while a
// DXF reader expects group 10 to hold the start of the baseline. Where the
// stored first point cannot serve as that start, it is computed from the
// style's font; a stored point close enough to the computed one is kept, so
// that a file read and written again keeps its own numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "quorvane/doc/entities/attrib.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/text.hpp"
#include "quorvane/doc/styles/text_style.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::common {

// The record kind `text_tags` takes for a TEXT record; ATTRIB and ATTDEF
// records pass the release number instead.
inline constexpr std::uint8_t TEXT_RECORD = 255;
// 0 for release 2000 up to 5 for 2018.
std::uint8_t release_number(Version v);

// The groups of a TEXT, ATTRIB or ATTDEF record after the common run: the
// placement and text groups, then the TEXT ending or the attribute groups.
// `attrib` is absent for TEXT; `prompt` is given only for ATTDEF.
void text_tags(TagWriter& w, const doc::Drawing& drawing, const doc::Text& text, const doc::Attrib* attrib,
               std::uint8_t kind, std::optional<std::string_view> prompt = std::nullopt);

// The point to write as group 10: the stored first point, or the baseline
// start computed from the style's font where the stored one cannot be it.
geom::Vec3 text_insert(std::span<const doc::TextStyle> styles, const doc::Text& text);

// The point `text_tags` writes as group 10 for a text, an attribute
// (`attrib` given) or an attribute definition (`definition` set as well): the
// `text_insert` point, except that a definition with an empty value is placed
// by its tag, which is what is shown in its stead.
geom::Vec3 written_insert(std::span<const doc::TextStyle> styles, const doc::Text& text, const doc::Attrib* attrib,
                          bool definition);

// The embedded MText groups of a multiline attribute (`definition` set for an
// ATTDEF); nothing for a single-line one.
void multiline_tags(TagList& tags, const doc::Attrib& attrib, bool definition);

}  // namespace quorvane::io::dxf_write::common
