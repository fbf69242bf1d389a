// The legacy encodings of the WHATWG Encoding Standard that DXF code pages map
// to, decoded and encoded exactly as that standard says (so Shift_JIS keeps
// 0x5C as a backslash, which MText codes rely on). Only what DXF needs is here:
// decoding a byte run without byte-order-mark handling, with or without
// replacement of malformed sequences, and encoding one character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::dxf::whatwg {

enum class Encoding : std::uint8_t {
    Windows874, Windows1250, Windows1251, Windows1252, Windows1253, Windows1254, Windows1255,
    Windows1256, Windows1257, Windows1258,
    Iso8859_2, Iso8859_3, Iso8859_4, Iso8859_5, Iso8859_6, Iso8859_7, Iso8859_8, Iso8859_15,
    Ibm866, Macintosh,
    ShiftJis, Gbk, EucKr, Big5,
};

// The standard's name ("windows-1252", "Shift_JIS", ...).
std::string_view name(Encoding e);
bool is_double_byte(Encoding e);

// Appends the decoded text; malformed sequences become U+FFFD.
void decode(Encoding e, std::string_view bytes, std::string& out);
// Appends the decoded text and returns true, or returns false at the first
// malformed sequence (out then holds a partial text).
bool decode_strict(Encoding e, std::string_view bytes, std::string& out);
// Appends the bytes of one character and returns true, or appends nothing and
// returns false when the encoding cannot represent it.
bool encode(Encoding e, char32_t cp, std::string& out);

}  // namespace ostrel::dxf::whatwg
