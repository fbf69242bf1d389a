#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/table_parts.hpp"
#include "quorvane/render/table.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;

doc::Table grid(std::size_t rows, std::size_t cols, double w = 10.0, double h = 5.0) {
    doc::Table t;
    t.col_widths.assign(cols, w);
    t.row_heights.assign(rows, h);
    t.cells.assign(rows, std::vector<doc::TableCell>(cols));
    return t;
}

TEST(RenderTable, RowStylesByTitleAndHeader) {
    const doc::Drawing d = doc::Drawing::bare();
    doc::Table t = grid(3, 2);
    t.style = "NoSuchStyle";
    for (auto& row : t.cells) row[0].text = "x";
    t.title = true;
    t.header = true;
    EXPECT_EQ(table::table_style_of(d, t).name, "Standard");
    EXPECT_DOUBLE_EQ(table::table_style_of(d, t).text_height, 0.18);
    auto g = table::layout(d, t);
    ASSERT_EQ(g.texts.size(), 3u);
    const doc::TableStyle standard;
    EXPECT_DOUBLE_EQ(g.texts[0].height, standard.cell_style("Title").text_height);
    EXPECT_DOUBLE_EQ(g.texts[1].height, standard.cell_style("Header").text_height);
    EXPECT_DOUBLE_EQ(g.texts[2].height, standard.cell_style("Data").text_height);

    // Twice the style's text height: texts and margins twice the style values.
    t.text_height = 0.36;
    t.title = t.header = false;
    g = table::layout(d, t);
    EXPECT_DOUBLE_EQ(g.texts[0].height, 2 * standard.cell_style("Data").text_height);
}

// One cell merged over the whole 2 × 3 grid: no inner borders, its text centred
// in the whole area; a merge running past the grid is cut to it.
TEST(RenderTable, MergedCells) {
    const doc::Drawing d = doc::Drawing::bare();
    for (const std::array<std::uint32_t, 2> merge : {std::array<std::uint32_t, 2>{2, 3}, std::array<std::uint32_t, 2>{9, 9}}) {
        doc::Table t = grid(2, 3);
        t.insert = {100, 50, 0};
        t.cells[0][0].merged = merge;
        t.cells[0][0].text = "merged";
        t.cells[1][2].text = "hidden";
        doc::CellStyle centred;
        centred.name = "Data";
        centred.align = 5;
        doc::TableStyle style;
        style.name = "Centred";
        ASSERT_TRUE(style.set_cell_style(centred));
        doc::Drawing with = d;
        with.table_styles.push_back(style);
        t.style = "centred";
        const auto g = table::layout(with, t);
        ASSERT_EQ(g.texts.size(), 1u);
        EXPECT_EQ(g.texts[0].position, (Vec2{115, 45}));
        EXPECT_EQ(g.segments.size(), 4u);  // only the outline, joined into four edges
        const auto cov = table::coverage(t);
        EXPECT_TRUE(cov.complete);
        EXPECT_FALSE(cov.covered[0][0]);
        EXPECT_TRUE(cov.covered[1][2]);
    }
}

TEST(RenderTable, PlainGridJoinsBordersIntoWholeLines) {
    const auto g = table::layout(doc::Drawing::bare(), grid(4, 3));
    EXPECT_EQ(g.segments.size(), 5u + 4u);  // R + 1 horizontal, C + 1 vertical
    EXPECT_EQ(g.segments[0].from, (Vec2{0, 0}));
    EXPECT_EQ(g.segments[0].to, (Vec2{30, 0}));
}

TEST(RenderTable, InvisibleBottomHidesTheBorderBetweenTwoStyles) {
    doc::Drawing d = doc::Drawing::bare();
    doc::TableStyle style;
    style.name = "S";
    doc::CellStyle upper;
    upper.name = "Upper";
    upper.borders.bottom.visible = false;
    doc::CellStyle lower;
    lower.name = "Lower";
    ASSERT_TRUE(style.set_cell_style(upper));
    ASSERT_TRUE(style.set_cell_style(lower));
    d.table_styles.push_back(style);
    doc::Table t = grid(2, 1);
    t.style = "S";
    t.row_styles = {"Upper", "Lower"};
    const auto g = table::layout(d, t);
    for (const table::TableEdge& e : g.segments) EXPECT_FALSE(e.from.y == -5.0 && e.to.y == -5.0);
}

TEST(RenderTable, OverTheCellLimitOnlyTheOutline) {
    const doc::Table big = grid(1001, 1000, 1.0, 1.0);
    const auto g = table::layout(doc::Drawing::bare(), big);
    EXPECT_TRUE(g.outline_only);
    ASSERT_EQ(g.segments.size(), 4u);
    EXPECT_TRUE(g.segments[0].color.is_by_block());
    EXPECT_EQ(g.segments[1].to, (Vec2{1000, -1001}));
    EXPECT_FALSE(table::coverage(big).complete);

    // 20,000 rows are cut to 10,000 before anything is counted or allocated.
    doc::Table tall;
    tall.col_widths = {1.0};
    tall.row_heights.assign(20'000, 1.0);
    const auto t = table::layout(doc::Drawing::bare(), tall);
    EXPECT_FALSE(t.outline_only);
    ASSERT_EQ(t.segments.size(), 10'001u + 2u);
    EXPECT_EQ(t.segments[10'001].to.y, -10'000.0);
}

// Parts [0, 1, 2] and [0, 3, 4] (the header repeated): a cell merged over rows
// 2 and 3 is cut to one row in the first part, and the texts of the second
// part report their rows in the whole table.
TEST(RenderTable, BreaksIntoParts) {
    doc::Table t = grid(5, 2);
    for (std::size_t r = 0; r < 5; ++r) t.cells[r][1].text = std::to_string(r);
    t.cells[2][0].merged = std::array<std::uint32_t, 2>{2, 1};
    t.cells[2][0].text = "two rows";
    doc::TableBreak brk;
    brk.enabled = true;
    brk.repeat_top = true;
    brk.height = 16.0;
    t.header = true;
    t.breaks = brk;
    const auto parts = doc::table_parts(t);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[0].rows, (std::vector<std::size_t>{0, 1, 2}));
    ASSERT_EQ(parts[1].rows, (std::vector<std::size_t>{0, 3, 4}));
    const auto g = table::table_geometry(doc::Drawing::bare(), t);
    std::vector<std::size_t> rows;
    for (const auto& text : g.texts) rows.push_back(text.row);
    EXPECT_EQ(rows, (std::vector<std::size_t>{0, 1, 2, 2, 0, 3, 4}));
    const table::TableText& merged = g.texts[2];
    EXPECT_EQ(merged.text, "two rows");
    const double part_top = parts[0].origin.y;
    EXPECT_DOUBLE_EQ(merged.position.y, part_top - 12.5);  // middle of row 2 alone, not of rows 2 and 3
}

TEST(RenderTable, BorderWidthsAndFills) {
    doc::Drawing d = doc::Drawing::bare();
    doc::TableStyle style;
    style.name = "S";
    doc::CellStyle data;
    data.name = "Data";
    data.fill = color::Color::index(4);
    data.borders.top.lineweight = doc::Lineweight::Default;
    data.borders.inside_h.lineweight = doc::Lineweight::Default;
    data.borders.bottom.lineweight = doc::Lineweight::mm100(50);
    ASSERT_TRUE(style.set_cell_style(data));
    d.table_styles.push_back(style);
    doc::Table t = grid(1, 1);
    t.style = "S";
    for (const auto& [lw, want] : std::vector<std::pair<std::optional<std::int64_t>, float>>{{std::nullopt, 0.25f}, {25, 0.25f}, {300, 0.25f}}) {
        if (lw) d.header.set("LWDEFAULT", doc::HVal::integer(*lw));
        pipeline::Options o;
        std::atomic<std::uint64_t> budget{0};
        Builder b(o, budget);
        table::draw(Ctx::root(d, 5), b, t, Ink{}, 0.7f);
        ASSERT_GE(b.list.prims.size(), 3u);
        EXPECT_EQ(b.list.prims[0].kind, PrimKind::Fill);
        EXPECT_EQ(b.list.prims[0].rgb[2], 255);  // cyan fill
        EXPECT_FLOAT_EQ(b.list.prims[1].width, want);  // top: "default"
        EXPECT_FLOAT_EQ(b.list.prims[2].width, 0.5f);  // bottom: 50 hundredths
        EXPECT_FLOAT_EQ(b.list.prims[3].width, 0.7f);  // left: ByBlock takes the entity's width
    }
}

}  // namespace
}  // namespace quorvane::render
