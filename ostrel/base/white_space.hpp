// White space and trimming. Values typed in dialogs, pasted or read from files
// carry no-break and ideographic spaces as readily as ASCII blanks, so the
// usual trim is by the Unicode White_Space property; line-based formats that
// define their own blanks use the ASCII trim.
#pragma once

#include <string_view>

namespace ostrel::base {

// True for a code point with the Unicode White_Space property.
bool is_unicode_space(char32_t cp);

// s without leading and trailing Unicode white space. Bytes that are not valid
// UTF-8 are never white space, so they stop the trim.
std::string_view trim_unicode(std::string_view s);
std::string_view trim_end_unicode(std::string_view s);

// s without leading and trailing ASCII blanks (space, TAB, LF, VT, FF, CR).
std::string_view trim_ascii(std::string_view s);

}  // namespace ostrel::base
