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
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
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

// Handle value of each written entity record (BLOCKS and ENTITIES, not
// "BLOCK" or "ENDBLK") -> the index of its group-0 tag; the first one wins.
// Sorted by handle, so a drawing of a million entities costs one flat list.
class EntityPositions {
public:
    EntityPositions() = default;
    // `sorted` as `WrittenIndex::entity_positions` holds them.
    explicit EntityPositions(std::vector<std::pair<std::uint64_t, std::size_t>> sorted) : sorted_(std::move(sorted)) {}

    std::optional<std::size_t> find(doc::Handle handle) const;

private:
    std::vector<std::pair<std::uint64_t, std::size_t>> sorted_;
};

struct Placement {
    EntityPositions entity_positions;
    // Model space, the first paper-space layout, the further layouts, then the
    // block definitions in name order.
    std::vector<PlanEntry> entries;
};

Placement plan_unknown(std::span<const Rec> recs, std::span<const ostrel::dxf::Tag> stream, const Names& names,
                       const doc::Drawing& drawing);
// The same with the entity positions already found, for `recs` that leave out
// entity records.
Placement plan_unknown(std::span<const Rec> recs, std::span<const ostrel::dxf::Tag> stream, const Names& names,
                       const doc::Drawing& drawing, EntityPositions positions);

}  // namespace quorvane::io::dxf_raw
