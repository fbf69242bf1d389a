// Keeping a surface's link to its own solid-history object across a write and a
// later read, in the "DEZIVEZU_SURFACE_HISTORY_V1" record of the surface's
// extension dictionary. Only a history object that the surface owns is kept.
#pragma once

#include <optional>
#include <string_view>

#include "dravix/document/cad_document.hpp"

namespace dravix::surface_history {

inline constexpr std::string_view RECORD_NAME = "DEZIVEZU_SURFACE_HISTORY_V1";

// The history handle when it is present, not 0, names a solid-history object and
// that object's owner is the surface.
std::optional<Handle> owned_history(const CadDocument& doc, Handle surface, std::optional<Handle> history);
// On the writers' copy: writes the record for surfaces with their own history and
// removes stale ones.
void store(CadDocument& doc);
// Gives surfaces without a history handle the one their record keeps.
void restore(CadDocument& doc);

}  // namespace dravix::surface_history
