// Reading unsigned hexadecimal numbers such as object handles written in files.
// The grammar is exact: hexadecimal digits in either case and nothing else (no
// "0x", no sign, no blanks), and a value past 64 bits is refused rather than
// wrapped, so two different texts never name the same number by accident.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel::base {

// None for an empty text, any character that is not a hexadecimal digit, or overflow.
std::optional<std::uint64_t> parse_hex_u64(std::string_view s);

}  // namespace ostrel::base
