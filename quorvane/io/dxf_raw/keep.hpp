// Which kept objects are written again.
//
// A kept object is written only when it still hangs, through its chain of
// owners, from something the new file holds: a root-dictionary entry that the
// program does not write itself, an extension dictionary attached to a written
// record, or an entity of unknown kind that was written back. Everything else
// (orphans, cycles, over-long chains, proxies whose class is not written) is
// left out.
//
// One call is one pass. The outcome for an object hard-owned by several kept
// objects depends on which owner the previous pass kept, so the merge repeats
// the pass with its previous result until it settles.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/io/dxf_raw/extras_out.hpp"

namespace quorvane::io::dxf_raw {

using TextSet = std::unordered_set<std::string>;
// Kept-object handle text -> written (true) or dropped (false); absent means dropped.
using Decisions = std::unordered_map<std::string, bool>;

// What the pass reads; all of it is built by the merge and outlives the pass.
struct KeepInputs {
    const doc::Foreign& store;
    const ClassNumbers& class_numbers;
    // Each kept object's owner (group 330 of its head), or none.
    const std::unordered_map<std::string, std::optional<std::string>>& object_owners;
    // A handle -> the kept objects that name it with group 360, first seen first.
    const std::unordered_map<std::string, std::vector<std::string>>& hard_owners;
    const std::unordered_map<std::string, const doc::ForeignObject*>& objects_by_handle;
    // Source handles of the source's root dictionary.
    const TextSet& referenced_roots;
    // A kept object's handle -> its entry name in the source's root dictionary.
    const std::unordered_map<std::string, std::string>& root_entry_names;
    // Entry names (trimmed, upper case) of the written root dictionary, if any.
    const TextSet& written_root_names;
    bool has_written_root = false;
    const TextSet& xdicts_to_attach;
    const std::map<std::string, std::string>& joined_xdicts;
    const TextSet& unknown_handles;
    const TextSet& written_handles;
};

// The longest chain of kept owners followed.
inline constexpr std::size_t kMaxOwnerChain = 64;

Decisions decide(const KeepInputs& in, const Decisions& previous);

}  // namespace quorvane::io::dxf_raw
