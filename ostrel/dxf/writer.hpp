// Writing tag lists as DXF: ASCII DXF in UTF-8, in a legacy code page, or in
// plain ASCII with "\U+" escapes, and binary DXF. Writing never fails: values
// are converted to what the group code needs, unreadable numbers become 0, and
// integers out of their width's range are clamped. Text values never span
// lines, and a literal backslash that would read back as an escape is written
// as "\U+005C", so every text reads back as it was.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ostrel/dxf/codepage.hpp"
#include "ostrel/dxf/tag.hpp"

namespace ostrel::dxf {

// How the characters of text values are written.
struct TextMode {
    enum class Kind { Utf8, Escaped, CodePage };

    Kind kind = Kind::Escaped;
    codepage::CodePage code_page;  // CodePage only

    static TextMode utf8() { return {Kind::Utf8, {}}; }
    static TextMode escaped() { return {Kind::Escaped, {}}; }
    // No encoder means ASCII with escapes.
    static TextMode from_encoder(std::optional<codepage::CodePage> cp) {
        return cp ? TextMode{Kind::CodePage, *cp} : escaped();
    }
};

// ASCII DXF as text: UTF-8 when utf8 is set, else ASCII with escapes.
std::string write_ascii_as(std::span<const Tag> tags, bool utf8);
// ASCII DXF bytes in the named code page.
std::string write_ascii_in(std::span<const Tag> tags, std::string_view code_page);
// Binary DXF bytes, sentinel included.
std::string binary(std::span<const Tag> tags, const TextMode& mode);
// ASCII DXF bytes; every line ends with CR LF.
std::string ascii(std::span<const Tag> tags, const TextMode& mode);
// Appends one text value in the mode.
void push_string(std::string_view text, const TextMode& mode, std::string& out);

}  // namespace ostrel::dxf
