// Text helpers of the TrueType layer: the decoding of font name records, whose platform
// and encoding decide how their bytes read. UTF-8 itself is read and written with
// ostrel/base/utf8.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::fonts::ttf {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The text of one name record: UTF-16BE for the Unicode platform and the Windows Unicode
// encodings, Mac Roman for the Macintosh Roman encoding. None for other encodings and for
// malformed UTF-16 (odd length, unpaired surrogates).
std::optional<std::u32string> decode_name_record(std::uint16_t platform, std::uint16_t encoding,
                                                 std::span<const std::uint8_t> bytes);

}  // namespace quorvane::fonts::ttf
