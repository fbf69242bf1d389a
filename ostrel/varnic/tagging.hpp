// The logical structure of a tagged document: a tree of structure elements whose leaves
// are marked content on pages or link annotations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ostrel::varnic {

struct PageTagIdentifier {
    std::size_t page_index = 0;
    std::uint32_t mcid = 0;
    auto operator<=>(const PageTagIdentifier&) const = default;
};
struct AnnotationIdentifier {
    std::size_t page_index = 0;
    std::size_t annot_index = 0;
    auto operator<=>(const AnnotationIdentifier&) const = default;
};
using TagIdentifier = std::variant<PageTagIdentifier, AnnotationIdentifier>;

enum class TagKind : std::uint8_t {
    Part, Art, Sect, Div, BlockQuote, Caption, TOC, TOCI, Index, P, Hn, L, LI, Lbl, LBody, Table,
    TR, TH, TD, THead, TBody, TFoot, Span, Quote, Note, Reference, BibEntry, Code, Link, Annot,
    Figure, Formula, Form, NonStruct, Datetime, Terms, Title, Strong, Em
};

enum class TableHeaderScope : std::uint8_t { Row, Column, Both };
enum class ListNumbering : std::uint8_t {
    None, Disc, Circle, Square, Decimal, LowerRoman, UpperRoman, LowerAlpha, UpperAlpha
};

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

// A value for each side of a box: before, after, start, end.
template <class T>
struct Sides {
    T before{}, after{}, start{}, end{};
    static Sides all(T v) { return {v, v, v, v}; }
    bool uniform() const { return before == after && after == start && start == end; }
};

enum class Placement : std::uint8_t { Block, Inline, Before, Start, End };
enum class WritingMode : std::uint8_t { LrTb, RlTb, TbRl };
enum class BorderStyle : std::uint8_t { None, Hidden, Solid, Dashed, Dotted, Double, Groove, Ridge, Inset, Outset };
enum class TextAlign : std::uint8_t { Start, Center, End, Justify };
enum class BlockAlign : std::uint8_t { Before, Middle, After, Justify };
enum class InlineAlign : std::uint8_t { Start, Center, End };
enum class TextDecorationType : std::uint8_t { None, Underline, Overline, LineThrough };
enum class GlyphOrientation : std::uint8_t { Auto, Deg0, Deg90, DegMinus90, Deg180, DegMinus180, Deg270 };

// A box on a page, y growing downwards from the page's top.
struct LayoutBox {
    std::size_t page_index = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Normal, Auto, or a height.
struct LineHeight {
    enum class Kind : std::uint8_t { Normal, Auto, Value };
    Kind kind = Kind::Normal;
    float value = 0;
};

// How an element is laid out; only the entries given are written.
struct LayoutAttributes {
    std::optional<Placement> placement;
    std::optional<WritingMode> writing_mode;
    std::optional<LayoutBox> bbox;
    std::optional<float> width, height;
    std::optional<Rgb8> background_color;
    std::optional<Sides<Rgb8>> border_color;
    std::optional<Sides<BorderStyle>> border_style;
    std::optional<Sides<float>> border_thickness, padding;
    std::optional<Rgb8> color;
    std::optional<float> space_before, space_after, start_indent, end_indent, text_indent;
    std::optional<TextAlign> text_align;
    std::optional<BlockAlign> block_align;
    std::optional<InlineAlign> inline_align;
    std::optional<Sides<BorderStyle>> t_border_style;
    std::optional<Sides<float>> t_padding;
    std::optional<float> baseline_shift;
    std::optional<LineHeight> line_height;
    std::optional<Rgb8> text_decoration_color;
    std::optional<float> text_decoration_thickness;
    std::optional<TextDecorationType> text_decoration_type;
    std::optional<GlyphOrientation> glyph_orientation_vertical;
    std::optional<std::int32_t> column_count;
    std::optional<std::vector<float>> column_gap, column_widths;  // one value or one per column
};

struct TagGroup;
using Node = std::variant<TagIdentifier, TagGroup>;

struct TagGroup {
    TagKind kind = TagKind::P;
    std::uint16_t level = 1;  // for Hn
    std::optional<std::vector<std::uint8_t>> id;
    // Table cells and tables.
    std::optional<std::string> summary;
    std::optional<TableHeaderScope> scope;
    std::optional<std::vector<std::vector<std::uint8_t>>> headers;  // table header cells referred to
    std::optional<std::int32_t> row_span, col_span;
    std::optional<ListNumbering> list_numbering;
    LayoutAttributes layout;
    std::optional<std::string> lang, alt, expansion, actual_text, title;
    std::vector<Node> children;
    std::uint64_t location = 0;
};

struct TagTree {
    std::vector<Node> children;
    std::optional<std::string> lang;
};

}  // namespace ostrel::varnic
