// Turning bytes that may not be UTF-8 into text that is: each byte outside a valid
// sequence becomes U+FFFD, for paths and environment values shown to the user.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::base {

std::string utf8_lossy(std::string_view s);

}  // namespace ostrel::base
