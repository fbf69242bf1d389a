// Text helpers of the TrueType layer: UTF-8 decoding that never fails (ill-formed bytes
// become U+FFFD), UTF-8 encoding, and the decoding of font name records, whose platform
// and encoding decide how their bytes read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::fonts::ttf {

inline constexpr char32_t kReplacementChar = 0xFFFD;

std::u32string decode_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t ch);
std::string encode_utf8(std::u32string_view text);

// The text of one name record: UTF-16BE for the Unicode platform and the Windows Unicode
// encodings, Mac Roman for the Macintosh Roman encoding. None for other encodings and for
// malformed UTF-16 (odd length, unpaired surrogates).
std::optional<std::u32string> decode_name_record(std::uint16_t platform, std::uint16_t encoding,
                                                 std::span<const std::uint8_t> bytes);

}  // namespace quorvane::fonts::ttf
