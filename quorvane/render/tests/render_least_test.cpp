#include <gtest/gtest.h>

#include <cmath>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/render/arrowheads.hpp"
#include "quorvane/render/dim_geometry.hpp"
#include "quorvane/render/paper.hpp"
#include "quorvane/render/table_geometry.hpp"

namespace quorvane::render {
namespace {

using ostrel::base::testing::expect_near;

using dim::arrowheads::Arrowhead;
using dim::arrowheads::arrowhead;
using geom::Vec2;

TEST(RenderArrowheads, ShapesByKind) {
    struct Case {
        Arrowhead kind;
        std::size_t polylines;
        std::size_t triangles;
    } cases[] = {
        {Arrowhead::ClosedFilled, 0, 1}, {Arrowhead::ClosedBlank, 1, 0}, {Arrowhead::Closed, 2, 0},
        {Arrowhead::Dot, 0, 24},         {Arrowhead::DotBlank, 1, 0},    {Arrowhead::Oblique, 1, 0},
        {Arrowhead::ArchTick, 0, 2},     {Arrowhead::Open90, 1, 0},      {Arrowhead::Origin2, 2, 0},
        {Arrowhead::BoxFilled, 0, 2},    {Arrowhead::DatumBlank, 1, 0},  {Arrowhead::Integral, 1, 0},
        {Arrowhead::None, 0, 0},
    };
    for (const auto& c : cases) {
        const auto g = arrowhead(c.kind, {0.0, 0.0}, {1.0, 0.0}, 1.0);
        EXPECT_EQ(g.polylines.size(), c.polylines) << static_cast<int>(c.kind);
        EXPECT_EQ(g.triangles.size(), 3 * c.triangles) << static_cast<int>(c.kind);
    }
    // Tip at the point, body behind it; a zero direction counts as +X.
    const auto filled = arrowhead(Arrowhead::ClosedFilled, {2.0, 1.0}, {0.0, 0.0}, 3.0);
    expect_near(filled.triangles[0], {2.0, 1.0});
    expect_near(filled.triangles[1], {-1.0, 1.5});
    expect_near(filled.triangles[2], {-1.0, 0.5});
    const auto small = arrowhead(Arrowhead::Small, {0.0, 0.0}, {0.0, 2.0}, 2.0);
    expect_near(small.triangles[1], {-1.0 / 6.0, -1.0});
    const auto nan_size = arrowhead(Arrowhead::ClosedFilled, {0.0, 0.0}, {1.0, 0.0}, std::nan(""));
    expect_near(nan_size.triangles[1], {0.0, 0.0});
}

TEST(RenderPaper, SheetInDrawingUnits) {
    doc::Drawing d = doc::Drawing::bare();
    doc::PageSetup a3;
    a3.paper = "ISO A3 (420.00 x 297.00 MM)";
    a3.width_mm = 297.0;
    a3.height_mm = 420.0;
    auto s = paper::sheet(d, a3);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->width, 420.0);
    EXPECT_DOUBLE_EQ(s->height, 297.0);
    doc::PageSetup letter;  // the default: ANSI A, landscape, in inches
    s = paper::sheet(d, letter);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->width, 11.0);
    EXPECT_DOUBLE_EQ(s->height, 8.5);
    letter.width_mm = std::nan("");
    EXPECT_FALSE(paper::sheet(d, letter));
}

TEST(RenderTable, GridAndCellTexts) {
    doc::Table t;
    t.insert = {10.0, 20.0, 0.0};
    t.col_widths = {4.0, 6.0};
    t.row_heights = {2.0, 3.0};
    t.cells = {{doc::TableCell{}, doc::TableCell{}}, {doc::TableCell{}, doc::TableCell{}}};
    t.cells[1][1].text = "x";
    const auto g = table::table_geometry(doc::Drawing::bare(), t);
    EXPECT_EQ(g.lines.size(), 6u);  // three rules and three columns
    ASSERT_EQ(g.texts.size(), 1u);
    expect_near(g.texts[0].insert, {10.0 + 7.0, 20.0 - 3.5});
    EXPECT_EQ(g.texts[0].attach, 5);
}

TEST(RenderDimension, LinearHasExtensionLinesArrowsAndText) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Dimension dim;
    dim.kind = doc::DimKind::linear(0.0);
    dim.p13 = {0.0, 0.0, 0.0};
    dim.p14 = {10.0, 0.0, 0.0};
    dim.defpt = {10.0, 5.0, 0.0};
    dim.text_mid = {5.0, 5.5, 0.0};
    dim.measurement = 10.0;
    const auto g = dim_draw::dimension_in(d, dim);
    ASSERT_EQ(g.lines.size(), 3u);
    EXPECT_EQ(g.roles, (std::vector<dim::LineRole>{1, 1, 0}));
    expect_near(g.lines[2][0], {0.0, 5.0});
    expect_near(g.lines[2][1], {10.0, 5.0});
    EXPECT_EQ(g.fills.size(), 2u);
    EXPECT_EQ(g.mtext_contents(), "10.0000");
    ASSERT_TRUE(g.text_position);
    dim.text = "L=<> mm";
    EXPECT_EQ(dim_draw::dimension_in(d, dim).mtext_contents(), "L=10.0000 mm");
    dim.text = " ";
    EXPECT_FALSE(dim_draw::dimension_in(d, dim).text_position);
}

// A style without a usable scale of its own is drawn at the drawing's
// DIMSCALE; the measurement comes from the points, not from the stored value.
TEST(RenderDimension, ScaleFallsBackToDimscaleAndMeasurementToThePoints) {
    doc::Drawing d = doc::Drawing::bare();
    doc::DimStyle unscaled;
    unscaled.name = "Unscaled";
    unscaled.scale = 0.0;
    d.dim_styles.push_back(unscaled);
    doc::Dimension dim;
    dim.kind = doc::DimKind::plain(doc::DimKind::Kind::Aligned);
    dim.p13 = {0.0, 0.0, 0.0};
    dim.p14 = {3.0, 4.0, 0.0};
    dim.defpt = {3.0, 4.0, 0.0};
    dim.style = "unscaled";
    struct Case {
        std::optional<doc::HVal> dimscale;
        double factor;
    };
    const double base = doc::DimStyle{}.text_height;
    for (const Case& c : {Case{std::nullopt, 1.0}, Case{doc::HVal::str(" 2.5 "), 2.5}, Case{doc::HVal::integer(3), 3.0},
                          Case{doc::HVal::real(-1.0), 1.0}, Case{doc::HVal::str("big"), 1.0}}) {
        if (c.dimscale) d.header.set("DIMSCALE", *c.dimscale);
        const auto g = dim_draw::dimension_in(d, dim);
        EXPECT_DOUBLE_EQ(g.text_height, base * c.factor) << c.factor;
        EXPECT_DOUBLE_EQ(g.measurement, 5.0);
    }
}

}  // namespace
}  // namespace quorvane::render
