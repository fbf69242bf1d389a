// The codec's one converter between text and the Windows code pages that
// property sets and VBA projects name. Decoding and encoding follow the WHATWG
// Encoding Standard (malformed input decodes to U+FFFD; a character a code page
// cannot hold is written as a decimal character reference "&#N;"), and both
// directions use the same table, so text written in a code page reads back in it
// (UTF-16 code pages included, which are written as UTF-16, not UTF-8).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dravix {

// A byte-order mark (UTF-8, UTF-16LE, UTF-16BE) decides first and is skipped.
std::string decode_code_page(std::span<const std::uint8_t> bytes, std::uint16_t code_page);
std::vector<std::uint8_t> encode_code_page(std::string_view text, std::uint16_t code_page);
// UTF-16LE without byte-order-mark handling; unpaired surrogates and an odd
// last byte become U+FFFD.
std::string decode_utf16le(std::span<const std::uint8_t> bytes);

}  // namespace dravix
