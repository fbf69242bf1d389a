// Reading MText contents: the inline format codes (\H, \C, \f, \L, \S and the rest) and
// braces become a flat list of items (words of styled segments, spaces and breaks) plus
// a table of character formats that the segments refer to by number. Both multiline
// layouts consume this. `plain_mtext` gives the same contents as plain text for the
// callers that only want the words (explode, listings, attribute text).
//
// Parsing never fails: unusable codes are ignored or kept as text, and hostile contents
// are bounded by the item, format and brace-depth limits below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane/fonts/text_font.hpp"

namespace quorvane::fonts::mtext {

// Parsing stops once this many items exist; the rest of the contents is dropped.
inline constexpr std::size_t MAX_ITEMS = 200001;
// Format changes beyond this many formats are dropped.
inline constexpr std::size_t MAX_FORMATS = 100000;
// Braces nested deeper than this are ignored.
inline constexpr std::size_t MAX_BRACE_DEPTH = 256;

// The colour of a run: unset (the entity's own colour), an index 1..255 or a true
// colour (low 24 bits).
struct ColorIndex {
    std::uint16_t index = 0;
    bool operator==(const ColorIndex&) const = default;
};
struct TrueColor {
    std::uint32_t rgb = 0;
    bool operator==(const TrueColor&) const = default;
};
using ColorChoice = std::variant<std::monostate, ColorIndex, TrueColor>;

// One character format; segments refer to it by its index in the format table.
struct Fmt {
    TextFont font;
    ColorChoice color;
    double height = 1.0;
    double width_factor = 1.0;
    double oblique = 0.0;  // radians
    bool underline = false;
    bool overline = false;
    // The \A value (0, 1 or 2); it places the halves of a tolerance stack.
    std::uint8_t alignment = 1;
};

// A run of text in one format.
struct TextRun {
    std::string text;
    bool operator==(const TextRun&) const = default;
};
// A stacked fraction or tolerance; kind is '/', '#' or '^'.
struct StackSeg {
    std::string upper;
    std::string lower;
    char kind = '/';
    bool operator==(const StackSeg&) const = default;
};
using Seg = std::variant<TextRun, StackSeg>;

// A segment with its format number.
struct WordSeg {
    Seg seg;
    std::size_t fmt = 0;
    bool operator==(const WordSeg&) const = default;
};
using Word = std::vector<WordSeg>;

struct Space {
    std::size_t fmt = 0;
    bool operator==(const Space&) const = default;
};
// The end of a line or paragraph.
struct Break {
    std::size_t fmt = 0;
    bool operator==(const Break&) const = default;
};
using Atom = std::variant<Word, Space, Break>;

struct Parsed {
    std::vector<Atom> items;
    std::vector<Fmt> formats;  // formats[0] is the caller's base format
};

// Parses contents whose \U+ and \M+ escapes are already decoded.
Parsed parse(std::string_view contents, const Fmt& base);

// Raw contents (escapes not yet decoded) as plain text without format codes.
std::string plain_mtext(std::string_view contents);

// The text a segment shows on a line: a run's text with no-break spaces as spaces, a
// stack as upper text, "/" and lower text.
std::string seg_text(const Seg& seg);

}  // namespace quorvane::fonts::mtext
