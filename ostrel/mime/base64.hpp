// Base64 with the standard alphabet and padding, for images and files carried in
// JSON replies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::mime::base64 {

std::string encode(std::string_view bytes);
// None when the text is not padded base64 of the standard alphabet.
std::optional<std::string> decode(std::string_view text);

}  // namespace ostrel::mime::base64
