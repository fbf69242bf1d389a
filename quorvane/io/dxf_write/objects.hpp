// The OBJECTS section of a written DXF file: the named-object dictionary tree
// and every non-graphical object the program writes from its own model
// (groups, styles, plot-style placeholders, the program's own entries,
// annotation scales, layer states, dimension associativity, layouts and
// images). The section is the same for every release; what the model does not
// hold is written as fixed defaults.
//
// Every handle a dictionary lists belongs to an object written in this
// section (or, for the image and multiline dictionaries, by their own
// writers), so that a reader never meets a dangling entry.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "quorvane/io/dxf_write/objects_plan.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::sections {

// Appends the whole section, from (0, "SECTION") to (0, "ENDSEC"). Issues a
// handle per written group and one for the multileader-style dictionary.
void write_objects(TagWriter& w, const ObjectsPlan& plan);

namespace objects {

// Appends another writer's tags, copying their texts into the writer's list.
void append(TagWriter& w, std::span<const Tag> tags);
// (0, type), (5, handle), the reactor group when `reactor` is not empty, then
// (330, owner).
void head(TagWriter& w, std::string_view type, std::string_view handle, std::string_view reactor, std::string_view owner);
// The texts of `wanted` that a group 5 already in the list carries (a large
// drawing writes millions of handles; only a few are ever asked about).
std::unordered_set<std::string> written_handles(const TagWriter& w, const std::unordered_set<std::string>& wanted);
// 1 when a scale draws at its own size, within 1e-9 relative; unusable units
// count as a unit scale.
bool unit_scale(double paper_units, double drawing_units);

}  // namespace objects

}  // namespace quorvane::io::dxf_write::sections
