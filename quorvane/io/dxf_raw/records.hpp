// Records of a tag stream: where each begins and ends, and in which section.
//
// Reading compares a file's records with the drawing built from it, and the
// merge on writing must find the records the writer has just produced; both
// cut their tag stream into records here. Bodies are borrowed slices of the
// stream and live as long as it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/entities/common.hpp"

namespace quorvane::io::dxf_raw {

// One record of a split stream: the text of its group-0 tag, that tag's index,
// and the tags after it up to the next group-0 tag.
struct Split {
    std::string kind;
    std::size_t start = 0;
    std::span<const ostrel::dxf::Tag> body;
};

// One written record: its section (empty outside any section), its kind and its
// tags stream[start .. end).
struct Rec {
    std::string section;
    std::string kind;
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const Rec&) const = default;
};

// The records of a stream in order; tags before the first group-0 tag are in none.
std::vector<Split> split(std::span<const ostrel::dxf::Tag> tags);
// Only the records whose body holds a group that `wanted` picks. A drawing of
// millions of plain entities then costs one pass and no list.
std::vector<Split> split_where(std::span<const ostrel::dxf::Tag> tags, bool (*wanted)(std::int32_t code));

// The records of a whole stream, each labelled with its section.
std::vector<Rec> written_records(std::span<const ostrel::dxf::Tag> stream);
// The same records one at a time, in order, until `visit` returns false.
void visit_records(std::span<const ostrel::dxf::Tag> stream, const std::function<bool(Rec&&)>& visit);

// What the merge needs of a written stream, from one pass over it. A drawing
// of a million plain entities must not cost a million labelled records, so
// the records of entities (in BLOCKS or ENTITIES, other than "BLOCK" and
// "ENDBLK") are labelled only when `labelled` picks their handle value.
struct WrittenIndex {
    // Every record but the entities left unlabelled, in order.
    std::vector<Rec> recs;
    // The handle value of every record (first group 5 or 105 of its head),
    // sorted, duplicates removed.
    std::vector<std::uint64_t> handles;
    // (handle value, index of the group-0 tag) of every entity record, when
    // asked for, sorted by handle; of equal handles the first written is first.
    std::vector<std::pair<std::uint64_t, std::size_t>> entity_positions;
};
WrittenIndex index_written(std::span<const ostrel::dxf::Tag> stream,
                           const std::function<bool(std::uint64_t)>& labelled, bool positions);

// The handle value of a record: its first group 5 or 105 outside 102 groups
// and before extended data, as `head` reads it; none when there is none or it
// is no hexadecimal number.
std::optional<std::uint64_t> record_handle(std::span<const ostrel::dxf::Tag> body);

// The body of a written record; empty when its range does not fit the stream.
std::span<const ostrel::dxf::Tag> body(const Rec& rec, std::span<const ostrel::dxf::Tag> stream);

// The records of the named section (exact name), without "SECTION" and "ENDSEC".
std::vector<Split> section_records(std::span<const Rec> recs, std::span<const ostrel::dxf::Tag> stream,
                                   std::string_view section);

// A table, block or object record as it would be written, with its identity.
struct ObjectRecord {
    std::string kind;
    std::vector<doc::RawTag> tags;
    std::optional<std::pair<std::string, std::string>> identity;

    bool operator==(const ObjectRecord&) const = default;
};

// The table records (no "ENDTAB"), "BLOCK" records and object records of a
// written stream, in that order, each labelled with its identity.
std::vector<ObjectRecord> object_records(std::span<const ostrel::dxf::Tag> stream);

}  // namespace quorvane::io::dxf_raw
