// The write plan: everything the DXF writer decides before it writes its
// first tag. It issues, in one fixed order, every handle the file needs from
// the writer's allocator (block records, generated blocks, styles, the
// standard dictionaries, the program's own entries, scales, plot-style names
// and layouts), chooses which blocks are written under which names, generates
// the anonymous blocks of dimensions, arrowheads and tables, fills the writer
// context, and gathers what the OBJECTS writer needs.
//
// The fixed order matters: a drawing written twice gets the same handles, and
// handles never collide with those the drawing's entities already hold, since
// the allocator starts well above every one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_write/objects_plan.hpp"
#include "quorvane/io/dxf_write/write_links.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write {

// Where the writer's handle search starts, and the handles it must step over.
struct HandleFloor {
    doc::HandleSet used;
    std::uint64_t first = 0;
};

// The entity handles of model space, every layout and every block, with the
// drawing's handle seed among the used ones; the first candidate lies 4096
// above the larger of 256 and one past the highest of them (sums saturate).
HandleFloor entity_handles(const doc::Drawing& drawing);

namespace plan {

// Model space, then each layout's paper space in the drawing's layout order.
std::vector<const doc::EntityStore*> space_stores(const doc::Drawing& drawing);
// The entities of the space stores, then those of every block in name order.
std::vector<const doc::Entity*> whole_drawing(const doc::Drawing& drawing);

// "*Paper_Space" for the first paper layout (index 0), then "*Paper_Space0",
// "*Paper_Space1", ...
std::string paper_block_name(std::size_t index);

// "Normal" first, then the distinct names (ASCII case ignored, trimmed) of
// layers, of saved layer states when plot styles are named, and of entities;
// at most 100,000.
std::vector<std::string> plot_style_names(const doc::Drawing& drawing);

// A block written with entities the plan owns.
struct GenBlock {
    std::string name;
    std::string record;
    std::vector<doc::Entity> entities;
};

struct UserBlock {
    std::string name;
    std::string record;
    std::shared_ptr<const doc::Block> block;
};

struct WritePlan {
    // The handles and lists the OBJECTS writer reads; also the "*Model_Space"
    // record and the paper layouts the driver writes.
    sections::ObjectsPlan objects;
    std::vector<UserBlock> user_blocks;
    std::vector<GenBlock> dim_blocks;
    std::vector<GenBlock> arrow_blocks;
    std::vector<GenBlock> table_blocks;
};

// The first steps, on the drawing as chosen before external references are
// prepared for saving: the handle floor, the hatch reactors, the paper layouts
// with their block names and the "*Model_Space" record handle.
WritePlan start(TagWriter& w, const doc::Drawing& drawing);

// The remaining steps, on the drawing being written. `c` must stay where it
// is for as long as the plan is used: the objects plan points at it.
void complete(WritePlan& plan, TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing, Version release, bool frozen_341);

}  // namespace plan

namespace sections {

// The blocks of the dimensions of the space stores, in draw order: a stored
// block the dimension keeps, or generated entities under the next free "*D"
// name; each gets a block-record handle and a dimension-block map entry.
std::vector<plan::GenBlock> dimension_block_definitions(TagWriter& w, ctx::WriteContext& c, const doc::Drawing& drawing,
                                                        const links::DimBlocks& dims);

}  // namespace sections

}  // namespace quorvane::io::dxf_write
