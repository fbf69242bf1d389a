// Names of records that outlive their handles.
//
// A handle names a record only inside one file. Table records, block
// definitions and the entries of the root dictionary (and of the dictionaries
// it owns) also have a stable name, their identity (scope, NAME), which is the
// same in the file read and in the file written again. Kept data that points at
// such a record is re-pointed on writing through that identity. The identity is
// the same pair of texts the kept-record store uses for its record keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/io/dxf_raw/records.hpp"

namespace quorvane::io::dxf_raw {

// (scope, NAME): the scope is a record kind, "TABLE", "BLOCK", "ENDBLK", "NOD"
// or "NOD/" with a root entry's name; NAME is trimmed with ASCII letters upper-cased.
using Identity = std::pair<std::string, std::string>;

struct IdentityHash {
    std::size_t operator()(const Identity& id) const noexcept;
};

// Canonical handle text to identity. `order` remembers the order in which the
// records claimed their handles (file order), for choices that must not depend
// on hash order.
struct Identities : std::unordered_map<std::string, Identity> {
    std::vector<std::string> order;  // handles, first claim first

    // Adds the pair unless the handle is already claimed.
    void add(std::string handle, Identity id);
};

// The identity of a canonical handle text, or null.
const Identity* identity_of(const Identities& ids, const std::string& handle);

// Trimmed, with the ASCII letters a to z upper-cased; other characters stay.
std::string upper_name(std::string_view text);

// The identities of the records of the TABLES, BLOCKS and OBJECTS lists, each
// in file order. The first record that claims a handle keeps it.
Identities identities(std::span<const Split> tables, std::span<const Split> blocks,
                      std::span<const Split> objects);

// The index of the group-5 tag that holds the header's "$HANDSEED".
std::optional<std::size_t> seed_index(std::span<const ostrel::dxf::Tag> tags);


}  // namespace quorvane::io::dxf_raw
