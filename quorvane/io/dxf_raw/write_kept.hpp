// Writing kept data back into a written tag stream: kept objects as records of
// their own, and the kept extras of a record (reactors, extension dictionary,
// colour-book name, render tags, extended data of foreign applications) merged
// into the record the writer produced.
//
// Every handle inside kept data goes through the re-identification map, so
// that it names in the new file what it named in the file it was read from; a
// handle that names nothing written any more becomes "0" or is left out.
// Everything appends to the output list; nothing fails.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/io/dxf_raw/records.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

// The trimmed, ASCII-upper-cased names of a record's applications (group 1001).
using AppNames = std::unordered_set<std::string>;

// Appends a copy of `t` whose text, if any, lives in `out`.
void push_copy(ostrel::dxf::TagList& out, const ostrel::dxf::Tag& t);
// Appends a text tag whose text is copied into `out`.
void push_text(ostrel::dxf::TagList& out, std::int32_t code, std::string_view text);

AppNames app_names(std::span<const ostrel::dxf::Tag> tags);

// Appends a kept object as a whole record, its group-0 tag first: own handle,
// owner, pointers, application groups and dictionary entries re-identified.
// A dictionary entry whose object is not written goes with its name.
void object(const Map& map, const doc::ForeignObject& kept, ostrel::dxf::TagList& out);

// Appends kept extended data, leaving out whole the applications in `present`
// (those the record already carries).
void xdata(const Map& map, std::span<const doc::RawTag> kept, const AppNames& present,
           ostrel::dxf::TagList& out);

// The reactor handle texts to add to a record: the kept extra's reactors that
// are still written, then `added`, each once and none the record already has.
// A record that has its own reactor group and gets `added` (an inserted one)
// takes no kept reactors.
std::vector<std::string> reactors_to_add(const Map& map, const Head& h, const doc::ForeignExtra* extra,
                                         const std::vector<std::string>* added);

// Appends a record's tags after its group-0 tag with its kept extras merged in.
// `added` is given only for records the merge inserts: their own handle
// references are then re-identified too. With `root` set the kept root
// dictionary entries whose objects are written are added.
void record(const Map& map, const Rec& rec, std::span<const ostrel::dxf::Tag> tags,
            const doc::ForeignExtra* extra, const std::vector<std::string>* added, bool root,
            ostrel::dxf::TagList& out);

}  // namespace quorvane::io::dxf_raw
