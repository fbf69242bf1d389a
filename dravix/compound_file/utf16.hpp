// UTF-16LE text of compound-file names, to and from the codec's UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dravix {

// Unpaired surrogates become U+FFFD.
std::string utf16le_to_utf8(std::span<const std::uint8_t> bytes);
std::vector<std::uint16_t> utf8_to_utf16(std::string_view text);

}  // namespace dravix
