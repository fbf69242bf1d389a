// Code pages of DXF files. Files before release 2007 store their texts in the
// code page that "$DWGCODEPAGE" names; later ones store UTF-8. This layer turns
// code-page names into decoders and encoders, decodes whole ASCII files and
// single binary strings to UTF-8, encodes single characters for the writers, and
// decodes the double-byte characters of "\M+" escapes.
//
// Decoding never fails: malformed bytes become U+FFFD, and unknown names fall
// back to UTF-8 with windows-1252 for text that is not valid UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel/dxf/cow_text.hpp"
#include "ostrel/dxf/whatwg_encoding.hpp"

namespace ostrel::dxf::codepage {

// The single-byte DOS code pages held as tables (864 has a kind of its own).
enum class DosTable : std::uint8_t {
    Dos437, Dos720, Dos737, Dos775, Dos850, Dos852, Dos855, Dos857, Dos860, Dos861, Dos863, Dos865, Dos869,
};

struct CodePage {
    enum class Kind : std::uint8_t { Utf8, Standard, Table, Dos864, Johab };

    Kind kind = Kind::Utf8;
    whatwg::Encoding encoding = whatwg::Encoding::Windows1252;  // Standard only
    DosTable table = DosTable::Dos437;                           // Table only

    static constexpr CodePage utf8() { return {}; }
    static constexpr CodePage standard(whatwg::Encoding e) { return {Kind::Standard, e}; }
    static constexpr CodePage dos(DosTable t) { return {Kind::Table, whatwg::Encoding::Windows1252, t}; }
    static constexpr CodePage dos864() { return {Kind::Dos864}; }
    static constexpr CodePage johab() { return {Kind::Johab}; }

    // Shift_JIS, GBK, EUC-KR, Big5 and Johab.
    bool is_double_byte() const;
    bool operator==(const CodePage&) const = default;
};

// The code page a "$DWGCODEPAGE" name stands for; blanks around it, letter case,
// and a blank or "-" for "_" do not matter.
std::optional<CodePage> decoder(std::string_view name);
// As decoder, but "ASCII", the UTF-8 names and unknown names give none: the
// writer then writes ASCII with "\U+" escapes.
std::optional<CodePage> encoder(std::string_view name);

CowText decode(std::string_view bytes, CodePage cp);
// Appends the decoded bytes to out and returns true, or returns false and leaves
// out alone when the bytes are already the text.
bool decode_into(std::string_view bytes, CodePage cp, std::string& out);

// The text of a whole ASCII DXF file, in the code page its header names.
CowText decode_ascii_file(std::string_view bytes);
// The value of a header variable, probed in the raw bytes up to the first
// "ENDSEC" line; code is the one group-code character expected after the name.
std::optional<std::string_view> ascii_header_value(std::string_view bytes, std::string_view name, char code);

// One Korean Johab character (code page 1361).
std::optional<char32_t> johab_char(std::uint8_t lead, std::uint8_t trail);
// The character of a "\M+" escape: the digit names the code page (1 Shift_JIS,
// 2 Big5, 3 EUC-KR, 4 Johab, 5 GBK).
std::optional<char32_t> mif_char(char digit, std::uint8_t lead, std::uint8_t trail);
// Appends the character's bytes in the code page and returns true, or appends
// nothing and returns false; the writer then writes an escape.
bool encode_char(char32_t c, CodePage cp, std::string& out);

// A name as shown in the log: its first 64 characters (then "…"), quoted.
std::string loggable(std::string_view name);

// The decoding state of one pass over a binary DXF file. It follows
// "$ACADVER" and "$DWGCODEPAGE" as their values stream past.
struct BinaryText {
    enum class Pending : std::uint8_t { None, AcadVer, DwgCodePage };

    std::optional<CodePage> code_page;
    bool unicode = false;
    bool force = false;
    bool saw_utf8 = false;
    bool saw_code_page = false;
    Pending pending = Pending::None;

    // Decodes one string value. The result is a view of bytes, or of scratch
    // when the text had to be decoded (scratch is overwritten each call).
    std::string_view string(std::int32_t code, std::string_view bytes, std::string& scratch);
};

}  // namespace ostrel::dxf::codepage
