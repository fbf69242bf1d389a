// The changes to the written tag stream, found in one walk over the written
// records the merge labelled (entities with nothing kept are left out of it).
//
// By the time of the walk every decision is made: which kept objects are
// written and under which handles, which unknown entities go in front of which
// written record, which kept extension dictionaries are joined into ones the
// writer made itself. The walk copies the written records in order and puts
// in the kept classes, the queued entities, each record's kept extras, the kept
// root-dictionary entries, the content of joined dictionaries and, at the end
// of the OBJECTS section, the kept objects. Records it leaves as written are
// not copied: the stream is edited where it changes.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/io/dxf_raw/extras_out.hpp"
#include "quorvane/io/dxf_raw/records.hpp"
#include "quorvane/io/dxf_raw/reinsert.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

// Entity handle -> reactor handle texts the writer adds to that entity.
using AddedReactors = std::unordered_map<doc::Handle, std::vector<std::string>>;

// The written stream and the merge's decisions, as the walk reads them.
struct Assembly {
    std::span<const ostrel::dxf::Tag> stream;
    std::span<const Rec> recs;
    const doc::Foreign& store;
    const std::unordered_set<std::string>& written_class_names;
    const Insertions& insertions;
    const ClassNumbers& class_numbers;
    // The written root dictionary's start, when the OBJECTS section begins with one.
    std::optional<std::size_t> written_root;
    // Kept extension dictionary -> the writer's dictionary it is joined into.
    const std::map<std::string, std::string>& joined_xdicts;
    // The writer's dictionary -> the kept dictionary joined into it.
    const std::unordered_map<std::string, const doc::ForeignObject*>& join_targets;
    const EntityXdata& entity_xdata;
    const AddedReactors& added_reactors;
    const Map& map;
};

// The class name of a kept class record: its first group 1, trimmed and in
// ASCII upper case; none without one.
std::optional<std::string> kept_class_name(std::span<const doc::RawTag> kept);
// The class name of a written class record: its first group 1 before extended data.
std::optional<std::string> written_class_name(std::span<const ostrel::dxf::Tag> body);
// The trimmed, upper-cased name (first group 2 before extended data) of a
// written "BLOCK" record; empty without one.
std::string written_block_name(std::span<const ostrel::dxf::Tag> body);

// The changes the kept records make to the written stream: for each changed
// record, what goes in front of it and, if it changes itself, its new tags.
struct Spliced {
    std::vector<ostrel::dxf::TagSplice> edits;
    // The tags the edits take, with their texts.
    ostrel::dxf::TagList tags;
};
Spliced assemble(const Assembly& a);

}  // namespace quorvane::io::dxf_raw
