#include <gtest/gtest.h>

#include <cmath>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/render/arrowheads.hpp"
#include "quorvane/render/dim_geometry.hpp"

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
        EXPECT_EQ(g.lines.size(), c.polylines) << static_cast<int>(c.kind);
        EXPECT_EQ(g.fills.size(), 3 * c.triangles) << static_cast<int>(c.kind);
    }
    // Tip at the point, body behind it; a zero direction counts as +X.
    const auto filled = arrowhead(Arrowhead::ClosedFilled, {2.0, 1.0}, {0.0, 0.0}, 3.0);
    expect_near(filled.fills[0], {2.0, 1.0});
    expect_near(filled.fills[1], {-1.0, 1.5});
    expect_near(filled.fills[2], {-1.0, 0.5});
    // The direction is not normalised: a longer one scales the shape with it.
    const auto small = arrowhead(Arrowhead::Small, {0.0, 0.0}, {0.0, 2.0}, 2.0);
    expect_near(small.fills[1], {-1.0 / 3.0, -2.0});
    const auto nan_size = arrowhead(Arrowhead::ClosedFilled, {0.0, 0.0}, {1.0, 0.0}, std::nan(""));
    expect_near(nan_size.fills[1], {0.0, 0.0});
}

TEST(RenderDimension, LinearHasExtensionLinesArrowsAndText) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Dimension dim;
    dim.kind = doc::DimKind::linear(0.0);
    dim.first_measured = {0.0, 0.0, 0.0};
    dim.second_measured = {10.0, 0.0, 0.0};
    dim.defpt = {10.0, 5.0, 0.0};
    dim.text_mid = {5.0, 5.5, 0.0};
    dim.measurement = 10.0;
    const auto g = dim_draw::dimension_in(d, dim);
    // The dimension line is broken around the text centred on it.
    ASSERT_EQ(g.lines.size(), 4u);
    EXPECT_EQ(g.roles, (std::vector<dim::LineRole>{dim::LineRole::Ext, dim::LineRole::Ext, dim::LineRole::Dim,
                                                   dim::LineRole::Dim}));
    expect_near(g.lines[2][0], {0.0, 5.0});
    expect_near(g.lines[3][1], {10.0, 5.0});
    EXPECT_LT(g.lines[2][1].x, g.lines[3][0].x);
    EXPECT_EQ(g.fills.size(), 2u);
    EXPECT_EQ(g.mtext_contents(), "10.0000");
    dim.text = "L=<> mm";
    EXPECT_EQ(dim_draw::dimension_in(d, dim).mtext_contents(), "L=10.0000 mm");
    dim.text = " ";
    EXPECT_TRUE(dim_draw::dimension_in(d, dim).contents.empty());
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
    dim.first_measured = {0.0, 0.0, 0.0};
    dim.second_measured = {3.0, 4.0, 0.0};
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

namespace quorvane::render {
namespace {

using geom::Vec2;

TEST(RenderArrowheads, NamesParse) {
    using dim::arrowheads::Arrowhead;
    using dim::arrowheads::parse;
    for (const char* n : {"_ClosedBlank", "ClosedBlank", "CLOSEDBLANK", "  _ClosedBlank ", "__ClosedBlank", "Closed-Blank", "closed blank"})
        EXPECT_EQ(parse(n), Arrowhead::ClosedBlank) << n;
    EXPECT_EQ(parse(""), Arrowhead::ClosedFilled);
    EXPECT_EQ(parse("_NoSuchArrow"), Arrowhead::ClosedFilled);
    EXPECT_EQ(parse("_None"), Arrowhead::None);
    EXPECT_EQ(parse("_Tick"), Arrowhead::ArchTick);
    EXPECT_EQ(parse("_Box"), Arrowhead::BoxBlank);
    EXPECT_EQ(parse("_DatumTriangle"), Arrowhead::DatumBlank);
    for (std::size_t k = 0; k < dim::arrowheads::BLOCK_NAMES.size(); ++k)
        EXPECT_EQ(static_cast<std::size_t>(parse(dim::arrowheads::BLOCK_NAMES[k])), k);
}

TEST(RenderArrowheads, ShapesLeanTheSameWayAtBothEnds) {
    using dim::arrowheads::Arrowhead;
    const double q = std::sqrt(2.0) / 4.0;
    for (const Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}}) {
        const auto g = dim::arrowheads::arrowhead(Arrowhead::Oblique, {0, 0}, d, 1.0);
        ostrel::base::testing::expect_near(g.lines[0][0], {-q, -q});
        ostrel::base::testing::expect_near(g.lines[0][1], {q, q});
    }
    const auto up = dim::arrowheads::arrowhead(Arrowhead::Oblique, {0, 0}, {0, 1}, 1.0);
    ostrel::base::testing::expect_near(up.lines[0][0], {-q, q});
    const auto dot_blank = dim::arrowheads::arrowhead(Arrowhead::DotBlank, {1, 1}, {1, 0}, 4.0);
    ASSERT_EQ(dot_blank.lines[0].size(), 25u);
    ostrel::base::testing::expect_near(dot_blank.lines[0][0], {2, 1});
    EXPECT_EQ(dim::arrowheads::arrowhead(Arrowhead::Dot, {0, 0}, {1, 0}, 1.0).fills.size(), 72u);
    const auto neg = dim::arrowheads::arrowhead(Arrowhead::ClosedFilled, {0, 0}, {1, 0}, -1.0);
    EXPECT_EQ(neg.fills, dim::arrowheads::arrowhead(Arrowhead::ClosedFilled, {0, 0}, {1, 0}, 1.0).fills);
    ostrel::base::testing::expect_near(neg.fills[1], {-1, 1.0 / 6.0});
}

doc::Dimension linear_10() {
    doc::Dimension dim;
    dim.kind = doc::DimKind::linear(0.0);
    dim.first_measured = {0.0, 0.0, 0.0};
    dim.second_measured = {10.0, 0.0, 0.0};
    dim.defpt = {10.0, 5.0, 0.0};
    dim.text_mid = {5.0, 6.0, 0.0};
    return dim;
}

// A break at the middle of the dimension line removes what lies within half
// its size of the break point from every line; past 1000 breaks the rest are
// ignored, so a hostile break list costs bounded work.
TEST(RenderDimension, BreaksCutEveryLineWithinTheirCircle) {
    doc::Dimension dim = linear_10();
    dim.marks.breaks.push_back(doc::DimBreak{{5.0, 5.0, 0.0}, 2.0, false});
    const auto g = dim::dimension_geometry(dim, doc::DimStyle{}, 1.0);
    std::size_t dim_pieces = 0;
    for (std::size_t i = 0; i < g.lines.size(); ++i) {
        for (const Vec2& p : g.lines[i]) EXPECT_GE(std::hypot(p.x - 5.0, p.y - 5.0), 1.0 - 1e-12);
        if (g.roles[i] == dim::LineRole::Dim) ++dim_pieces;
    }
    EXPECT_EQ(dim_pieces, 2u);
    // Two extension lines and the dimension line in two pieces around its text.
    dim.marks.breaks = {doc::DimBreak{{5.0, 6.0, 0.0}, 2.0, false}};  // only touches the line
    EXPECT_EQ(dim::dimension_geometry(dim, doc::DimStyle{}, 1.0).lines.size(), 4u);

    dim.marks.breaks.assign(1000, doc::DimBreak{{50.0, 50.0, 0.0}, 2.0, false});
    dim.marks.breaks.push_back(doc::DimBreak{{0.5, 5.0, 0.0}, 0.2, false});  // the 1001st
    EXPECT_EQ(dim::dimension_geometry(dim, doc::DimStyle{}, 1.0).lines.size(), 4u);
}

TEST(RenderDimension, ScaleTicksArrowsAndRotation) {
    doc::DimStyle s;
    s.scale = 0.0;
    const doc::Dimension dim = linear_10();
    EXPECT_DOUBLE_EQ(dim::dimension_geometry(dim, s, std::nan("")).text_height, s.text_height);
    EXPECT_DOUBLE_EQ(dim::dimension_geometry(dim, s, 2.5).text_height, 2.5 * s.text_height);
    dim::DimText fixed;
    fixed.height = 3.5;
    EXPECT_DOUBLE_EQ(dim::dimension_geometry_with(dim, s, fixed, 2.5).text_height, 3.5);

    doc::DimStyle ticks;
    ticks.tick_size = 0.5;
    ticks.text_above = 1;  // text above the line leaves it whole
    const auto t = dim::dimension_geometry(dim, ticks, 1.0);
    EXPECT_TRUE(t.fills.empty());
    const auto& line = t.lines.back();  // the dimension line keeps its full length
    EXPECT_EQ(line.front(), (Vec2{0, 5}));
    EXPECT_EQ(line.back(), (Vec2{10, 5}));
    const auto& tick = t.lines[2];
    EXPECT_NEAR(std::hypot(tick[1].x - tick[0].x, tick[1].y - tick[0].y), 1.0, 1e-12);

    doc::DimStyle dots;
    dots.arrow_block = "_Dot";
    EXPECT_EQ(dim::dimension_geometry(dim, dots, 1.0).fills.size(), 48u);
    dots.arrow_block2 = "_Oblique";
    EXPECT_EQ(dim::dimension_geometry(dim, dots, 1.0).fills.size(), 24u);

    doc::Dimension turned = dim;
    turned.text_rotation = 0.5;
    EXPECT_DOUBLE_EQ(dim::dimension_geometry(turned, s, 1.0).rotation, 0.5);
}

TEST(RenderDimension, BasicBoxInspectionFrameAndTextFill) {
    doc::DimStyle basic;
    basic.text_gap = -1.0;
    doc::Dimension dim = linear_10();
    auto g = dim::dimension_geometry(dim, basic, 1.0);
    EXPECT_EQ(g.text_marks.size(), 4u);
    dim.marks.inspect = doc::Inspection{1, "", ""};
    g = dim::dimension_geometry(dim, basic, 1.0);
    EXPECT_EQ(g.text_marks.size(), 4u);  // two long edges, two angular ends, no dividers, no box
    dim.marks.inspect = doc::Inspection{0, "A", "100%"};
    g = dim::dimension_geometry(dim, basic, 1.0);
    EXPECT_EQ(g.text_marks.size(), 6u);
    EXPECT_EQ(g.lines[g.text_marks[5]].size(), 13u);  // a semicircular end
    doc::DimStyle filled;
    filled.text_fill = 1;
    EXPECT_EQ(dim::dimension_geometry(linear_10(), filled, 1.0).text_fill.size(), 4u);
}

TEST(RenderDimension, MtextContentsEscapesPercentAndDiameter) {
    dim::DimGeometry g;
    const std::vector<std::pair<std::string, std::string>> cases{
        {"%%", "%%%%"}, {"\xE2\x8C\x80" "10", "%%c10"}, {"5%", "5%"}, {"50%\xE2\x8C\x80", "50%%%%%c"}};
    for (const auto& [text, want] : cases) {
        g.text = text;
        EXPECT_EQ(g.mtext_contents(), want) << text;
    }
}

}  // namespace
}  // namespace quorvane::render
