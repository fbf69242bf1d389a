// The form in which DXF records compare handles and the names they refer to
// each other by: handles are hexadecimal in any letter case, and names of
// tables, styles and dictionary entries ignore ASCII case.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::io::dxf_shared {

// Trimmed of ASCII white space, with the ASCII letters upper-cased.
std::string key_form(std::string_view text);

}  // namespace quorvane::io::dxf_shared
