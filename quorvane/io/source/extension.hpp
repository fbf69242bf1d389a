// The extension of a file name as the file front reads it: the text after the
// last "." of the last path component, decoded as UTF-8 (bad bytes become
// U+FFFD) and ASCII-lower-cased. A component of "..", one without ".", and one
// whose only "." is its first character have none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::io::source {

std::optional<std::string> extension_of(std::string_view name);
// The extension, or an empty text when there is none; for error texts.
std::string ext(std::string_view name);

}  // namespace quorvane::io::source
