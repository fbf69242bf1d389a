// Number reading shared by the MText code parsers: format codes (\H, \W, \Q...) and
// paragraph codes (\p) carry decimal numbers that drawings write loosely, with blanks
// around them and the odd non-finite value that must be refused.
#pragma once

#include <optional>
#include <string_view>

namespace quorvane::fonts::mtext {

// The text trimmed of white space and read as a decimal number (optional sign, fraction
// and exponent); none when it does not parse or is not finite.
std::optional<double> num(std::string_view text);

}  // namespace quorvane::fonts::mtext
