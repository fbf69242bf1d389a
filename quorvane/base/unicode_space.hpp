// Trimming of Unicode white space around UTF-8 text. Typed values (colours,
// header variables) may come from dialogs and pasted text, which carry
// no-break and ideographic spaces as readily as ASCII blanks.
#pragma once

#include <string_view>

namespace quorvane {

// True for a code point with the Unicode White_Space property.
bool is_unicode_space(char32_t c);

// `text` without leading and trailing white space. Bytes that are not valid
// UTF-8 are never white space, so they stop the trim.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace quorvane
