// The in-place MText editor's model of one multiline text. The user edits plain
// characters, never format codes: each character carries its own format, each
// paragraph its own properties, and the codes the editor does not understand
// travel through untouched as single marker characters. Parsing the contents and
// writing them back, and the edits the editor makes (typed text, tab stops, lists),
// live here so that the editor itself only moves a caret and changes formats.
//
// Every position in the model counts characters (Unicode scalar values), never
// bytes: a Thai or CJK text is edited exactly like a Latin one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/fonts/mtext_para.hpp"

namespace quorvane::engine::mtext_edit {

using fonts::mtext::para::ListStyle;
using fonts::mtext::para::ParaProps;
using fonts::mtext::para::TabKind;

// Limits of the model; contents beyond them parse into a model that is not
// offered for editing.
inline constexpr std::size_t MAX_CHARS = 100'000;
inline constexpr std::size_t MAX_PARAS = 20'000;
inline constexpr std::size_t MAX_GROUP_DEPTH = 64;
inline constexpr std::size_t MAX_CODES = 1'000;
// An opaque code k stands in the text as this character plus k.
inline constexpr char32_t MARKER_BASE = 0xE000;

struct CharColor {
    enum class Kind : std::uint8_t { None, Index, Rgb };
    Kind kind = Kind::None;
    std::uint32_t value = 0;  // 1..255 for Index, 24 bits for Rgb

    static CharColor index(std::uint16_t i) { return {Kind::Index, i}; }
    static CharColor rgb(std::uint32_t v) { return {Kind::Rgb, v & 0xFFFFFFu}; }
    bool operator==(const CharColor&) const = default;
};

// The format of one character; what is unset comes from the entity.
struct CharFmt {
    std::optional<double> height;      // absolute
    std::optional<double> rel_height;  // factor of the entity's height; what is written when set
    std::optional<std::string> font;
    CharColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool overline = false;
    bool operator==(const CharFmt&) const = default;
};

struct Parsed;

struct Formatted {
    std::string text;               // paragraphs separated by '\n'; no '\r'
    std::vector<CharFmt> formats;   // one per character of text
    std::vector<ParaProps> paras;   // line feeds in text + 1
    std::vector<std::string> codes; // opaque codes, verbatim
    std::string base_font = "Arial";

    Formatted() : paras(1) {}

    // The model of MText contents; base_height caches absolute heights of relative
    // height codes.
    static Parsed parse(std::string_view contents, std::optional<double> base_height);
    // Whether contents parse without reaching a limit of the model.
    static bool fits(std::string_view contents);
    // Whether writing `written` leaves an entity with `contents` as it was: the same
    // bytes, or what the model makes of the unedited contents.
    static bool leaves_unchanged(std::string_view contents, std::optional<double> base_height,
                                 std::string_view written);

    std::string to_contents() const;
    // Appends one character with its format; paragraphs are the caller's.
    void push_char(char32_t c, const CharFmt& fmt);

    // Paragraph indices [first, past) touched by the characters [start, end).
    std::pair<std::size_t, std::size_t> paras_of(std::size_t start, std::size_t end) const;
    // Takes over the editor's whole text after typing, deleting or pasting; new
    // characters get `typing`. False when the text is over the model's limits.
    bool set_text(std::string_view new_text, const CharFmt& typing);
    // Adds a tab stop at `pos` (drawing units) to the paragraphs of [start, end).
    void add_tab(std::size_t start, std::size_t end, TabKind kind, double pos);
    // Labels the paragraphs of [start, end) as a list with a hanging indent.
    void make_list(std::size_t start, std::size_t end, ListStyle style, double indent);
};

struct Parsed {
    Formatted model;
    bool fits = true;
};

// A height as written in height codes: four decimals, trailing zeros and point
// removed ("2.5", "3", "1.2346"; a tiny negative gives "-0").
std::string trim(double v);

}  // namespace quorvane::engine::mtext_edit
