// Kept extras for the records the writer produced, and the class numbers of
// proxy records in the written file.
//
// An entity's kept extras are found by its handle; a table record's and a block
// record's by their identity, since their handles change from file to file. An
// entity's own extended data (carried by the entity, possibly edited since it
// was read) always wins over what the store holds.
//
// A proxy record names its class by number: 500 plus the class's position in
// the CLASSES section of its file. The written CLASSES section may differ from
// the source's, so the number is translated; a proxy whose number has no
// translation cannot be written.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/io/dxf_raw/records.hpp"

namespace quorvane::io::dxf_raw {

// Entity handle -> the entity's own kept extended data (never empty). The lists
// belong to the drawing being written, which outlives the map.
using EntityXdata = std::unordered_map<doc::Handle, const std::vector<doc::RawTag>*>;

// Class name (trimmed, ASCII upper case) -> its number in the written CLASSES section.
using ClassNumbers = std::unordered_map<std::string, std::int64_t>;

// The kept extras of one record: none, one the store holds, or one made for
// this write. Read once by the caller, then dropped.
class Extra {
public:
    Extra() = default;
    explicit Extra(const doc::ForeignExtra* stored) : stored_(stored) {}
    explicit Extra(doc::ForeignExtra made) : made_(std::move(made)) {}

    const doc::ForeignExtra* get() const { return made_ ? &*made_ : stored_; }
    explicit operator bool() const { return get() != nullptr; }

private:
    const doc::ForeignExtra* stored_ = nullptr;
    std::optional<doc::ForeignExtra> made_;
};

// The kept extras of an entity: the stored ones, with the entity's own
// extended data in place of the stored extended data when it has any.
Extra entity_extra(const std::map<doc::Handle, doc::ForeignExtra>& stored, const EntityXdata& own,
                   doc::Handle handle);

// The kept extras of a written record, by its section and kind. `block_name`
// is the trimmed, upper-cased name of the block definition being written.
Extra extra_for(const doc::Foreign& store, const EntityXdata& own, const Rec& rec,
                std::span<const ostrel::dxf::Tag> body, std::string_view block_name);

// The class number of a proxy record: its first group 91 outside 102 groups and
// before extended data, as a decimal integer; none when missing or unreadable.
std::optional<std::int64_t> class_number(std::span<const ostrel::dxf::Tag> tags);
std::optional<std::int64_t> class_number(std::span<const doc::RawTag> tags);

// The number a source class number has in the written file; none when the
// written CLASSES section does not hold that class.
std::optional<std::int64_t> proxy_class_number(const doc::Foreign& store, const ClassNumbers& numbers,
                                               std::optional<std::int64_t> source_number);

// Replaces the group 91 that `class_number` reads by `number`; changes nothing
// when there is none.
void set_class_number(std::vector<ostrel::dxf::Tag>& tags, std::int64_t number);
void set_class_number(std::vector<doc::RawTag>& tags, std::int64_t number);

}  // namespace quorvane::io::dxf_raw
