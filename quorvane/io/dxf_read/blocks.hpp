// The BLOCKS section of a DXF file. Each BLOCK ... ENDBLK run is read into a
// block record first; once the layouts are known, `place_blocks` decides what
// each record stands for: the contents of model space ("*Model_Space"), the
// contents of a layout's paper space ("*Paper_Space", "*Paper_Space0", ...),
// a block definition of the drawing, or nothing at all for blocks that the
// writer makes again on every save (standard arrowheads nobody inserts whose
// contents are exactly the generated ones, and the graphics of tables).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/sections.hpp"

namespace quorvane::io::dxf_read::document {

// One BLOCK ... ENDBLK run as read.
struct BlockRecord {
    std::string name;  // as written; empty when the BLOCK had none
    geom::Vec3 base;
    std::optional<std::string> description;
    // 4 external reference, 8 overlay; every other bit cleared.
    std::uint8_t flags = 0;
    EntityRecords entities;
};

// The block records of one BLOCKS section in file order. Records outside a
// block and those the entity stage skipped inside one count under "BLOCKS".
std::vector<BlockRecord> read_blocks(std::span<const ostrel::dxf::Tag> section, doc::Drawing& d, ReadContext& rx,
                                     std::uint64_t& table_budget, Skipped& skipped);

void place_blocks(doc::Drawing& d, std::vector<BlockRecord> blocks, ReadContext& rx, const LayoutMap& layouts,
                  std::string_view default_layout);

// The entity kinds the writer generates for an arrowhead kind; none when it
// has nothing to compare with.
using ArrowKinds = std::function<std::optional<std::vector<doc::EntityKind>>(std::uint8_t)>;
ArrowKinds generated_arrowheads();

// Whether the block is a standard arrowhead that no reference names and whose
// contents are kind for kind the generated ones (properties like layer and
// colour aside), so that the writer will make it again.
bool regenerated_arrowhead(const BlockRecord& block, const ReadContext& rx, const ArrowKinds& generated);

}  // namespace quorvane::io::dxf_read::document
