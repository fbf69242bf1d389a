// What the model does not interpret, kept from files so it is written back.
//
// A drawing read from a DXF or DWG file holds class records, objects the model
// has no type for, the ACIS data store, and on modelled objects extension
// dictionaries, reactors, foreign extended data and colour-book colours. All of
// it is kept here verbatim as raw DXF tags. The drawing holds the store behind
// a shared pointer; whoever changes it makes it its own first (make_mut).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/store/handle.hpp"

namespace quorvane::doc {

struct ForeignObject {
    std::string kind;  // DXF type name as read
    std::vector<RawTag> tags;  // in file order; code 5 is its own handle, 330 its owner
    Handle handle;

    bool operator==(const ForeignObject&) const = default;
};

struct ForeignExtra {
    std::optional<Handle> xdict;
    std::vector<Handle> reactors;
    std::vector<RawTag> xdata;
    // The true-colour value text (group 420) and the colour name (group 430).
    std::optional<std::pair<std::string, std::string>> color_book;
    std::vector<RawTag> common;

    bool operator==(const ForeignExtra&) const = default;
};

struct Foreign {
    // A dictionary tree is cut at this many handles.
    static constexpr std::size_t MAX_TREE = 4096;

    std::vector<std::vector<RawTag>> classes;
    std::vector<ForeignObject> objects;
    std::vector<std::pair<std::string, Handle>> root_entries;
    std::map<Handle, ForeignExtra> extras;
    std::map<std::pair<std::string, std::string>, ForeignExtra> record_extras;
    std::map<Handle, std::pair<std::string, std::string>> dictionary_handles;
    std::vector<std::string> class_names;  // class 500 + i is entry i
    // No new handle is ever issued that is a key here.
    std::map<Handle, std::pair<std::string, std::string>> reserved_handles;
    std::vector<RawTag> data_store;
    std::optional<std::string> source_version;
    // Every class record of the source is kept, in the source's order, so the
    // class numbers of kept proxies still name the same classes and the
    // writer's own classes follow the kept ones. Set only when the source has
    // proxies and at most as many classes as are kept.
    bool classes_in_source_order = false;

    bool operator==(const Foreign&) const = default;

    // The start handle, then every kept object it owns (codes 350 and 360),
    // breadth first, each once, at most MAX_TREE handles.
    std::vector<Handle> tree(Handle start) const;

    // Copies the objects of `tree` from `source` under `new_handles` (one per
    // tree entry plus two for the field list), hanging the root under
    // `new_owner`. Does nothing when there are too few new handles.
    void adopt_tree(const Foreign& source, std::span<const Handle> tree, std::span<const Handle> new_handles,
                    Handle new_owner);

    // The class name of a kept proxy entity or object, from its code-91 class number.
    const std::string* proxy_class(std::span<const RawTag> tags) const;

    // Entities whose modeller geometry lives in the ACIS data store.
    std::set<Handle> data_store_entities() const;
};

// The records of a data store section: runs of tags from one code-0 tag to the next.
std::vector<std::span<const RawTag>> data_store_records(std::span<const RawTag> tags);

// Whether a kept solid carries its modeller geometry as SAT text in its own
// tags, with no data-store record to hold it instead.
bool sat_text_acis(std::string_view dxf_type, std::span<const RawTag> tags, Handle handle,
                   const std::set<Handle>& data_store_set);

class Drawing;
// Kept solids, by upper-case type name, that a DXF save of release 2013 or
// later cannot write because their geometry exists only as SAT text.
std::map<std::string, std::uint64_t> sat_text_dropped(const Drawing& drawing);

}  // namespace quorvane::doc
