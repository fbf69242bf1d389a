// The drawing releases the program writes, with their two names: the
// "$ACADVER" code that DXF and DWG files carry and the year users see and type.
// The enumeration order is the release order, so "2007 or later" is a compare.
#pragma once

#include <optional>
#include <string_view>

namespace ostrel::dxf::version {

enum class Version { R2000, R2004, R2007, R2010, R2013, R2018 };

// The release of a "$ACADVER" value. Unknown codes of the "AC" + digits form
// fall to the nearest release (older files count as 2000, newer as 2018).
std::optional<Version> for_acadver(std::string_view text);
// The release a user names: a year ("2013", "R2013") or a code ("AC1027").
std::optional<Version> parse(std::string_view text);
// The year, as shown to users.
std::string_view display(Version v);

}  // namespace ostrel::dxf::version
