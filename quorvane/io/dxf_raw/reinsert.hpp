// Entities of unknown kind written back into a written stream.
//
// The writer leaves out entities whose kind the model does not interpret. They
// still have a place in their space's draw order, a layer and a handle, so the
// merge rebuilds each one from its kept tags with the handle, owner, layer and
// paper-space mark the drawing gives it now, and queues it in front of the
// next written entity of its space (or at the space's end).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/io/dxf_raw/extras_out.hpp"
#include "quorvane/io/dxf_raw/placement.hpp"

namespace quorvane::io::dxf_raw {

// A record to insert: its section and its tags from its group-0 tag on. Texts
// live in `texts` (only its storage is used), so the record owns them.
struct Inserted {
    std::string section;
    std::vector<ostrel::dxf::Tag> tags;
    ostrel::dxf::TagList texts;
};

// The index of a written record's group-0 tag -> the records to insert before
// it, in the order they were queued.
using Insertions = std::map<std::size_t, std::vector<Inserted>>;

// The record of one unknown entity of the space `entry`; none when it cannot be
// written: a refused, blank-padded or empty type, or (with
// `modeler_in_data_store`) modeller geometry held only as SAT text.
std::optional<Inserted> unknown_record(const doc::Entity& entity, const doc::Unknown& kind, const PlanEntry& entry,
                                       const std::set<doc::Handle>& data_store_entities, bool modeler_in_data_store);

// Queues the unknown entities of every space that has a position and an owner,
// then drops the proxies among them whose class has no number in the written file.
Insertions reinsert(const Placement& plan, const std::set<doc::Handle>& data_store_entities,
                    bool modeler_in_data_store, const doc::Foreign& store, const ClassNumbers& numbers);

// Gives every queued proxy record the class number it has in the written file,
// and removes those whose class is not written.
void renumber_proxies(Insertions& insertions, const doc::Foreign& store, const ClassNumbers& numbers);

}  // namespace quorvane::io::dxf_raw
