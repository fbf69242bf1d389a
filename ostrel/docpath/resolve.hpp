// Turning a file name stored in a drawing (an external reference, an image, a data
// link) into a path on this machine. Such names were often written on another
// system: drive paths, network shares, verbatim and device paths, relative paths
// with either slash, `file:` links with escapes, or links that are no files at all.
// Names that cannot be a local file are refused with a reason a user can read. No
// file system is touched.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::docpath {

enum class Refused { Remote, Device, NotFilePath, Invalid };

// "the path is on another computer", "the path names a device, not a file", "the
// link is not a file path", "the path is not valid".
std::string_view refused_text(Refused r);

// The path `link` names, relative links joined to the folder of `document` (the
// full path of the drawing that holds the link).
std::expected<std::string, Refused> resolve(std::string_view link, std::optional<std::string_view> document);

}  // namespace ostrel::docpath
