// Where the entities of unknown kind of each space go back into a written
// stream.
//
// The writer does not write entities whose kind the model does not interpret;
// the merge re-inserts them from their kept tags. For that it needs, per space
// (model space, each paper-space layout, each block definition), the written
// record in front of which the space's entities end, and the handle under
// which the space's block record was written, to serve as their owner. Both
// refer to the stream just written, never to the file the drawing was read
// from.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/records.hpp"

namespace quorvane::io::dxf_raw {

// Identity -> handle text of the written record that carries it.
using Names = std::unordered_map<Identity, std::string, IdentityHash>;

// One space of the drawing.
struct PlanEntry {
    // The written record in front of which the space's entities go when no later
    // written entity of the space follows them.
    std::optional<std::size_t> position;
    // The written handle of the space's block record.
    std::optional<std::string> owner;
    const doc::EntityStore* store = nullptr;
    // Paper-space entities must carry group 67 = 1.
    bool paper = false;
    std::string section;  // "ENTITIES" or "BLOCKS"
};

struct Placement {
    // Handle text of each written entity record (BLOCKS and ENTITIES, not
    // "BLOCK" or "ENDBLK") -> the index of its group-0 tag; the first one wins.
    std::unordered_map<std::string, std::size_t> entity_positions;
    // Model space, the first paper-space layout, the further layouts, then the
    // block definitions in name order.
    std::vector<PlanEntry> entries;
};

Placement plan_unknown(std::span<const Rec> recs, std::span<const ostrel::dxf::Tag> stream, const Names& names,
                       const doc::Drawing& drawing);

}  // namespace quorvane::io::dxf_raw
