// Plain text as MText contents.
//
// Where a plain value replaces formatted contents (an attribute value edited
// as plain text, a single-line text turned into an MText), the characters that
// MText reads as codes must be escaped so that the contents read back as the
// same text.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::doc {

// Line feeds become paragraph breaks, carriage returns are dropped, and
// backslashes and braces are escaped; everything else is kept as it is.
std::string mtext_literal(std::string_view text);

}  // namespace quorvane::doc
