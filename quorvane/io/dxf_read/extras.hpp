// What the whole-file reader adds to an entity after its record is read:
// data that lies outside the record's geometry groups (dimension overrides,
// associations and marks, frozen viewport layers), the attributes that follow
// a block reference, and the plot style named through the file's plot-style
// dictionary. It also notes in the reader state what later passes need.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/slices.hpp"
#include "quorvane/doc/entities/attrib.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/reader_state.hpp"

namespace quorvane::io::dxf_read::entities {

void entity_extras(std::string_view name, Tags tags, doc::Handle handle, doc::EntityKind& kind, ReaderState& state);

// The ATTRIB records from `index` (the record after the INSERT) up to and with
// their SEQEND; `index` is moved past what was read. Any other record ends
// the walk without being taken.
std::vector<doc::Attrib> insert_attribs(std::span<const ostrel::dxf::RecordRef> records, std::size_t& index,
                                        std::string_view insert_layer);

// Plot-style handle texts (upper case) to names, from the ACAD_PLOTSTYLENAME
// dictionary of the OBJECTS section.
HandleNames plot_style_names(std::span<const ostrel::dxf::SectionRef> sections);

std::optional<std::string> entity_plot_style(Tags tags, const ReaderState& state);

}  // namespace quorvane::io::dxf_read::entities
