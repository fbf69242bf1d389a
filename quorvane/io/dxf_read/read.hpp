// Reading a whole DXF file, ASCII or binary, into a new drawing. The bytes are
// split into tags under the tag limit and into sections; the section stages
// (header, symbol tables, blocks, entities, objects) run in file order over
// one shared reading context, then the layouts are made, blocks and entities
// placed, draw order and objects applied, and the drawing finished: handle
// seed, default layer, kept foreign records and clip filters.
//
// Once the tags and sections are found the read never fails: what it cannot
// use it skips and counts by record name, and work budgets that run out are
// reported as warnings. Nothing outlives one read but its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/sections.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::io::dxf_read {

// A drawing read from a file, with what the read has to tell about it.
struct DxfRead {
    doc::Drawing drawing;
    // Budget overruns and the like, one sentence each.
    std::vector<std::string> warnings;
    // Records passed over, by record or section name.
    document::Skipped skipped;
};

// The drawing of a whole file, or why there is none; running out of memory
// while the drawing is built is an error like the others, not an exception.
std::expected<DxfRead, IoError> read_budgeted(std::span<const std::byte> bytes);

}  // namespace quorvane::io::dxf_read

namespace quorvane::io::dxf_read::document {

// Every budget starts from these for each file.
inline constexpr std::uint64_t kTableCells = 4'000'000;

// The variables of a HEADER section into the header; a variable whose value
// has an unusable shape is left as it was.
void read_header(std::span<const ostrel::dxf::Tag> section, doc::Header& header);

// Raises the seed past the file's handles before any stage issues one, and
// notes the entity and block handles of the top range as reserved; in the
// same walk over the file's tags, counts the records standing between
// sections (EOF aside), which it returns. `sections` are the file's, as
// `ostrel::dxf::section_slices` cuts `tags`.
std::uint64_t prescan(std::span<const ostrel::dxf::Tag> tags, std::span<const ostrel::dxf::SectionRef> sections,
                      doc::Drawing& d);

// The seed the file itself stores: the program's own entry first, else
// "$HANDSEED". It only ever raises the seed.
void seed_from_file(doc::Drawing& d, const std::optional<std::string>& own_entry);

// Gives the viewports of layouts whose file had no paper-space view the
// numbers they would have had.
void renumber_viewports(doc::Drawing& d, const ReadContext& rx, const LayoutMap& layouts, std::string_view default_layout);

// The warning for hatches past the boundary budget; none for 0.
std::optional<std::string> hatch_warning(std::uint64_t hatches);

}  // namespace quorvane::io::dxf_read::document
