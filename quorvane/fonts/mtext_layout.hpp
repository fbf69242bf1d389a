// Multiline text (MText) layout: the contents and placement of an MText entity, a
// dimension text or a table cell become placed glyph outlines and strokes in drawing
// coordinates. Contents with paragraph codes, tabs or columns go to the paragraph
// layout (indents, tab stops, justification, columns); all other contents are laid out
// by the plain layout (word wrapping, Thai breaks, bidirectional line order). Both end
// in the same result, split into pieces by colour, and both bound the total geometry so
// that hostile contents cannot produce unbounded output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/fonts/mtext_parse.hpp"
#include "quorvane/fonts/text_font.hpp"

namespace quorvane::fonts::mtext {

// Column settings of an MText entity.
struct MTextColumns {
    std::vector<double> heights;  // per column; the last entry serves every later column
    unsigned count = 0;           // static columns
    double gutter = 0.0;
    double height = 0.0;          // column height when `heights` is empty
    bool dynamic = false;         // as many columns as the text needs
    bool reversed = false;        // columns run right to left
};

struct MTextParams {
    TextFont font;
    std::optional<MTextColumns> columns;
    Vec2 insertion;
    double height = 1.0;
    double reference_width = 0.0;  // wrapping width; 0 for none
    double rotation = 0.0;         // radians
    double line_spacing_factor = 1.0;
    double width_factor = 1.0;
    double oblique = 0.0;          // radians
    // True: line pitch from the base height; false: from each line's own height.
    bool exact_spacing = false;
    // 1 top left ... 9 bottom right, row by row.
    std::uint8_t attachment = 1;
};

// The placed text in one colour.
struct MTextPiece {
    Shaped shaped;
    ColorChoice color;
};

struct MTextLayout {
    // Every polyline of every piece: its strokes, then its outline contours.
    std::vector<Polyline> polylines;
    std::vector<MTextPiece> pieces;
    std::vector<std::string> line_texts;
    Vec2 frame_min;
    Vec2 frame_max;
    bool truncated = false;  // the geometry bound dropped part of the text
};

// Lays out raw MText contents (escapes not yet decoded). Never fails.
MTextLayout layout_mtext_with(std::string_view contents, const MTextParams& params);

// A word cut at its Thai line breaks; the word itself when it holds no Thai.
std::vector<Word> split_thai(const Word& word);

namespace para {

// Whether the contents (escapes decoded) need the paragraph layout: columns, a tab, or
// a paragraph code.
bool needed(std::string_view contents, const MTextParams& params);

// The paragraph layout of decoded contents with the given base format.
MTextLayout layout(std::string_view contents, const MTextParams& params, const Fmt& base);

}  // namespace para

}  // namespace quorvane::fonts::mtext
