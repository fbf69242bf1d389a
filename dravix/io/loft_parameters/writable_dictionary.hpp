// Extension dictionaries that the round-trip stores may change. The stores run on
// the writers' private copy of a document and put their records into the
// extension dictionary of the object or entity the data belongs to; a dictionary
// that another owner also uses is never changed: the owner gets a private copy,
// together with the records it owns, under new handles.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "dravix/document/cad_document.hpp"

namespace dravix::loft_parameters {

// Old handle to the handle of its copy.
using HandleMap = std::map<Handle, Handle>;

// Whether the dictionary exists and has an entry of that name (ASCII case ignored).
bool has_record(const CadDocument& doc, std::optional<Handle> dictionary, std::string_view name);

// A dictionary the caller may change for this owner and must put back into the
// object map under its own handle: the owner's own dictionary, a new empty one,
// or a private copy of a shared one.
Dictionary writable_dictionary(CadDocument& doc, Handle owner, std::optional<Handle> current);

// Copies the children that the dictionary owns (hard-owned, or naming it as
// owner) and its extension dictionary; entries that cannot be copied keep the old
// handle and are no longer owned hard.
void clone_dictionary_children(CadDocument& doc, Dictionary& copy, Handle old_handle, HandleMap& map, int depth);

// Copies one object and everything below it; none when the subtree holds a
// missing object, a kind that is not copied, an unchanged xrecord, or is deeper
// than 128 levels.
std::optional<Handle> clone_metadata(CadDocument& doc, Handle h, Handle new_owner, HandleMap& map, int depth);

// Removes the record's entries; the xrecord itself goes only when it is the
// dictionary's own and nothing else names it.
void remove_record(CadDocument& doc, Dictionary& dictionary, std::string_view name);

// Puts a hard-owned xrecord of this name and these entries into the dictionary,
// reusing the handle of the dictionary's own record of that name; gives its handle.
Handle replace_named_record(CadDocument& doc, Dictionary& dictionary, std::string_view name,
                            std::vector<XRecordEntry> entries);

}  // namespace dravix::loft_parameters
