// A dimension as drawn: its dimension and extension lines, arrowheads or
// ticks, breaks, the inspection frame, the basic-dimension box, the text
// background and where its text sits. This one value serves the renderer,
// the DXF writer's generated dimension blocks, exploding, snapping, picking
// and the dimension property rows, so they all see the same drawing.
//
// Linear and aligned dimensions are laid out in dim_linear.cpp, the other
// kinds in dim_angular.cpp and dim_radial.cpp; the passes that follow every
// kind (breaks, frames, the text box and the shaped text) in dim_kinds.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/arrowheads.hpp"

namespace quorvane::render::dim {

// The group a line is styled with: the dimension line's or the extension lines'.
enum class LineRole : std::uint8_t { Dim = 0, Ext = 1 };

// At most this many breaks of one dimension are cut into its lines.
inline constexpr std::size_t MAX_BREAKS = 1000;

struct DimGeometry {
    std::vector<std::vector<geom::Vec2>> lines;
    std::vector<LineRole> roles;  // one per line
    std::vector<std::vector<geom::Vec2>> fills;  // triangles, three points each
    // The text background rectangle when the style fills it; empty or 4 corners.
    std::vector<geom::Vec2> text_fill;
    // Lines that frame or mark the text.
    std::vector<std::size_t> text_marks;
    // Lines drawn with the second extension line's settings.
    std::vector<std::size_t> ext2_lines;
    // The text as plain characters (a diameter sign is U+2300).
    std::string text;
    // The text as multiline-text contents, as the drawer built it.
    std::string contents;
    // The contents laid out with the dimension's font, centred on `text_pos`.
    fonts::Shaped shaped;
    geom::Vec2 text_pos;
    // Length, angle (radians), ordinate, radius, diameter or arc length.
    double measurement = 0.0;
    double rotation = 0.0;
    double text_height = 0.0;

    // Removes every part of the selected lines strictly inside the circle:
    // which = 0 the Dim group, 1 the Ext group, 2 all lines.
    void cut(std::uint8_t which, geom::Vec2 centre, double radius);
    // Adds an extension line; one of fewer than 2 points is dropped.
    void ext_n(std::vector<geom::Vec2> line, bool second);
    // Adds a line that frames or marks the text; one of fewer than 2 points is dropped.
    void text_mark(std::vector<geom::Vec2> line);
    void add_line(std::vector<geom::Vec2> line, LineRole role);
    // `text` as multiline-text contents, for exploding and for generated blocks.
    std::string mtext_contents() const;
};

// How the text is drawn, from the dimension's text style.
struct DimText {
    fonts::TextFont font;  // the built-in stroke font unless a style names another
    // A fixed height (> 0) replaces the style's text height.
    double height = 0.0;
    double width_factor = 1.0;
    double oblique = 0.0;
};

struct DimConfig {
    double scale = 1.0;
    double arrow_size = 0.0;
    double text_height = 0.0;
    double gap = 0.0;
    double tick_size = 0.0;
    double width_factor = 1.0;
    const doc::Dimension* dimension = nullptr;
    doc::DimStyle style;
    DimText text;
    arrowheads::Arrowhead arrow1 = arrowheads::Arrowhead::ClosedFilled;
    arrowheads::Arrowhead arrow2 = arrowheads::Arrowhead::ClosedFilled;
    bool ticks = false;

    // Draws the arrowhead or tick of one end pointing along `d`; returns how far
    // the dimension line stops short of `at`.
    double end(DimGeometry& g, arrowheads::Arrowhead kind, geom::Vec2 at, geom::Vec2 d) const;
    // Width and height of the contents laid out with the font, text height and
    // width factor; (0, 0) for empty contents, the largest finite value for an
    // infinite extent.
    std::pair<double, double> measure(std::string_view contents) const;
    // Whether the end pair needs no room on the dimension line: ticks, or
    // arrowhead kinds that sit across the line at both ends.
    bool tick_like() const;
};

DimGeometry dimension_geometry(const doc::Dimension& dimension, const doc::DimStyle& style, double fallback_scale);
DimGeometry dimension_geometry_with(const doc::Dimension& dimension, const doc::DimStyle& style, const DimText& text,
                                    double fallback_scale);

// The dimension style a dimension is drawn with: the drawing's first style of
// its name (ASCII case ignored), else the default, with the dimension's
// overrides applied. Every user of dimension styles goes through this one.
doc::DimStyle effective_style(const doc::Drawing& drawing, const doc::Dimension& dimension);
// The style the dimension names, before its overrides.
const doc::DimStyle& named_style(const doc::Drawing& drawing, const doc::Dimension& dimension);

}  // namespace quorvane::render::dim

namespace quorvane::render::dim_draw {

// The geometry of a dimension of `drawing`: its named style and the header's
// DIMSCALE (1 when missing or not finite) as the fallback scale.
dim::DimGeometry dimension_in(const doc::Drawing& drawing, const doc::Dimension& dimension);

// The text font of a dimension style's text style: the drawing's text style of
// that name (ASCII case ignored), else the built-in one.
dim::DimText dim_text_of(const doc::Drawing& drawing, std::string_view text_style);

}  // namespace quorvane::render::dim_draw
