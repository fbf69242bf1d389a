// Numbers as text: one shortest round-trip form for the whole program. Whole numbers keep
// ".0" so a real stays a real when read back; exponents are written without "+" and
// without leading zeros ("1e21", "1.5e-7"). Never locale-dependent.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Appends the shortest text that reads back as exactly v. Infinite and NaN values are
// written as "inf", "-inf" and "NaN"; callers that must not write them check first.
void append_number(std::string& out, double v);
std::string format_number(double v);

}  // namespace quorvane
