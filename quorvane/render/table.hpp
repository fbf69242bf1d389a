// A table entity as drawn: filled cell backgrounds, border segments and
// placed cell texts in drawing coordinates, with merged cells and the
// table's breaks into parts. The renderer draws it, the DXF writer turns it
// into the table's generated block, and CSV export and the writer ask which
// cells lie hidden under merged ones.
//
// The grid a drawing asks for is bounded before any work: at most 10,000 rows
// and 10,000 columns take part, and a grid of more than 1,000,000 cells is
// drawn as its outline only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quorvane/color/color.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/table.hpp"
#include "quorvane/doc/styles/cellstyle.hpp"
#include "quorvane/doc/styles/lineweight.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/builder.hpp"

namespace quorvane::render::table {

inline constexpr std::size_t MAX_SIDE = 10'000;
inline constexpr std::size_t MAX_CELLS = 1'000'000;

struct TableFill {
    // Lower left, lower right, upper right, upper left.
    std::array<geom::Vec2, 4> corners;
    color::Color color;
};

struct TableEdge {
    geom::Vec2 from;
    geom::Vec2 to;
    color::Color color;
    doc::Lineweight lineweight = doc::Lineweight::ByBlock;
};

struct TableText {
    std::string style;  // text style name
    std::string text;
    std::size_t row = 0;
    std::size_t col = 0;
    geom::Vec2 position;  // the attachment point
    double height = 0.0;
    color::Color color;
    // 1 top left ... 9 bottom right.
    std::uint8_t attach = 5;
};

struct TableGeom {
    std::vector<TableFill> fills;
    // Horizontal borders first, then vertical ones.
    std::vector<TableEdge> segments;
    std::vector<TableText> texts;
    // The grid was over a limit and only its outline is drawn.
    bool outline_only = false;
};

struct Coverage {
    // Row by row: true where a merged cell covers the position.
    std::vector<std::vector<bool>> covered;
    bool complete = true;
};

// The drawing's table style of the table's style name, else the default "Standard".
doc::TableStyle table_style_of(const doc::Drawing& drawing, const doc::Table& table);
// 0 and the running sums of the first n sizes; a size that is not finite counts as 0.
std::vector<double> edges(const std::vector<double>& sizes, std::size_t n);
Coverage coverage(const doc::Table& table);
// Appends the four ByBlock edges of the box whose top-left corner is (x, y).
void outline_box(TableGeom& g, double x, double y, double width, double height);
// The whole table, unbroken.
TableGeom layout(const doc::Drawing& drawing, const doc::Table& table);
// The table with its breaks applied.
TableGeom table_geometry(const doc::Drawing& drawing, const doc::Table& table);

// Draws fills (when the options fill) and borders; cell texts need text layout
// and are left to the text drawing.
void draw(const Ctx& ctx, Builder& builder, const doc::Table& table, const Ink& ink, float width);

}  // namespace quorvane::render::table
