// Keeping the inputs of lofted surfaces across a write and a later read: the
// handles of the cross sections, guides and path in the
// "DEZIVEZU_LOFT_REFERENCES_V1" record of the surface's extension dictionary.
// On the writers' copy, surfaces without embedded copies of their curves get
// them from the entities the handles name.
#pragma once

#include <optional>
#include <string_view>

#include "dravix/document/cad_document.hpp"

namespace dravix::loft_surface_curves {

inline constexpr std::string_view REFERENCES_RECORD = "DEZIVEZU_LOFT_REFERENCES_V1";
inline constexpr std::string_view CURVES_RECORD = "DEZIVEZU_LOFT_CURVES_V1";

// Whether some lofted surface holds inputs or records to store.
bool has_inputs(const CadDocument& doc);
// The embedded copy of a curve entity (or a region); none for other kinds.
std::optional<EmbeddedEntity> embedded_from_handle(const CadDocument& doc, Handle h);
void store_references(CadDocument& doc);
void restore_references(CadDocument& doc);

}  // namespace dravix::loft_surface_curves
