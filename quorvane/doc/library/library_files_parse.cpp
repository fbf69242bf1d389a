// Kept apart from the conversions so that only callers of the two readers need
// the DXF module's parsers at link time.
#include "quorvane/doc/library/library_files.hpp"

namespace quorvane::doc::library::files {

LinFile parse_lin(std::string_view text) { return linetypes_from(ostrel::linpat::parse_lin(text)); }

PatFile parse_pat(std::string_view text) { return patterns_from(ostrel::linpat::parse_pat(text)); }

}  // namespace quorvane::doc::library::files
