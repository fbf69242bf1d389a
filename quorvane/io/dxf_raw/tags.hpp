// The small operations on kept tags that reading and writing kept records share.
//
// Kept records travel as plain tag lists. Handles inside them are texts, keyed
// everywhere by their canonical form (`norm`). A record's head (own handle,
// owner, reactors, extension dictionary) is read by `head`; a kept value, held
// as text, is typed again by its group code with `tag`. On writing, `Map`
// re-points every handle in kept data at the record that has the same meaning
// in the new file: kept objects under their new handles, table records, blocks
// and root-dictionary entries through their identity, entities as they are.
//
// Nothing here fails or reports: what cannot be read is carried as text, and
// what cannot be re-pointed becomes the null handle or is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/doc/store/handle_index.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"

namespace quorvane::io::dxf_raw {

// The canonical text of a handle: upper-case hexadecimal without leading zeros
// when it parses as a handle ("0" for zero), else trimmed with ASCII letters
// upper-cased. "0" is the null handle.
std::string norm(std::string_view text);

// What one scan of a record's tags before its extended data finds. Every text
// is canonical.
struct Head {
    std::vector<std::string> reactors;   // every tag inside "{ACAD_REACTORS", in order
    std::optional<std::string> handle;   // first 5 or 105 outside 102 groups
    std::optional<std::string> owner;    // first 330 outside 102 groups
    std::optional<std::string> xdict;    // first tag inside "{ACAD_XDICTIONARY"
    bool has_reactors = false;           // a "{ACAD_REACTORS" group was opened

    bool operator==(const Head&) const = default;
};

// The head of a record, from the tags after its group-0 tag.
Head head(std::span<const ostrel::dxf::Tag> body);

// A kept tag typed again by its group code. Text and binary values borrow from
// `kept`, which must outlive the result; the overload with a list copies them
// into the list's text storage (the tag is not appended).
ostrel::dxf::Tag tag(const doc::RawTag& kept);
ostrel::dxf::Tag tag(const doc::RawTag& kept, ostrel::dxf::TagList& storage);

// A tag as kept: its code and its value as text.
doc::RawTag raw(const ostrel::dxf::Tag& t);

// Whether the group code carries a handle that must be re-pointed on writing
// (not 5 or 105, the record's own handle).
bool is_handle_code(std::int32_t code) noexcept;

// The entries of a dictionary record: (name as written, canonical handle), in
// order, duplicates included.
std::vector<std::pair<std::string, std::string>> entries(std::span<const ostrel::dxf::Tag> body);

// "ACAD_PROXY_OBJECT" or "ACAD_PROXY_ENTITY", trimmed and in any ASCII case.
bool is_proxy(std::string_view dxf_type);

// The re-identification map of one write. Built once by the merge, then only read.
struct Map {
    // The drawing's kept store; `get` reads its references (`dictionary_handles`).
    const doc::Foreign& foreign;
    // Canonical handle of a kept object -> the handle text it is written under.
    std::unordered_map<std::string, std::string> renames;
    // Canonical handles of all kept objects.
    std::unordered_set<std::string> kept;
    // Identity -> handle text of the written record that has it.
    std::unordered_map<Identity, std::string, IdentityHash> names;
    // Handles of the drawing's entities that are in the written file.
    doc::HandleSet written;

    // The handle text to write for a kept handle: "0" for the null handle,
    // none when it names nothing that will be in the file.
    std::optional<std::string> get(std::string_view handle) const;

    // A kept tag to write: handle codes re-pointed ("0" when they cannot be),
    // other values typed by `tag`. Texts are copied into `storage`.
    ostrel::dxf::Tag group(const doc::RawTag& kept, ostrel::dxf::TagList& storage) const;

    // Appends "{name", one `code` tag per handle that re-points to a live
    // handle, and "}"; appends nothing when no handle is left.
    void handle_group(ostrel::dxf::TagList& out, std::string_view name, std::int32_t code,
                      std::span<const std::string> handles) const;
};

}  // namespace quorvane::io::dxf_raw
