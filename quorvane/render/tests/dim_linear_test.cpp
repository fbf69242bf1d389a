#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/render/dim_geometry.hpp"
#include "quorvane/render/dim_math.hpp"

namespace quorvane::render::dim {
namespace {

using ostrel::base::testing::expect_near;
using geom::Vec2;

doc::Dimension linear(Vec2 a, Vec2 b, Vec2 on_line) {
    doc::Dimension d;
    d.kind = doc::DimKind::linear(0.0);
    d.first_measured = {a.x, a.y, 0};
    d.second_measured = {b.x, b.y, 0};
    d.defpt = {on_line.x, on_line.y, 0};
    return d;
}

std::vector<std::vector<Vec2>> lines_of(const DimGeometry& g, LineRole role) {
    std::vector<std::vector<Vec2>> out;
    for (std::size_t i = 0; i < g.lines.size(); ++i)
        if (g.roles[i] == role) out.push_back(g.lines[i]);
    return out;
}

// The arrowhead at a dimension-line end points away from the line's middle
// when it sits inside the extension lines.
bool first_arrow_inside(const DimGeometry& g) {
    const auto& f = g.fills.at(0);
    return (f[1].x + f[2].x) / 2 > f[0].x;
}

TEST(DimLinear, ExtensionLinesDimensionLineAndSides) {
    doc::DimStyle s;
    s.text_above = 1;  // keeps the dimension line whole
    const DimGeometry g = dimension_geometry(linear({0, 0}, {100, 0}, {0, 20}), s, 1.0);
    EXPECT_DOUBLE_EQ(g.measurement, 100.0);
    const auto ext = lines_of(g, LineRole::Ext);
    ASSERT_EQ(ext.size(), 2u);
    expect_near(ext[0][0], {0, s.ext_offset});
    expect_near(ext[0][1], {0, 20 + s.ext_extend});
    expect_near(ext[1][0], {100, s.ext_offset});
    ASSERT_EQ(g.ext2_lines, std::vector<std::size_t>{1});
    const auto dl = lines_of(g, LineRole::Dim);
    ASSERT_EQ(dl.size(), 1u);
    expect_near(dl[0][0], {0, 20});
    expect_near(dl[0][1], {100, 20});
    EXPECT_GT(g.text_pos.y, 20 + s.text_gap);  // above the line
    EXPECT_NEAR(g.text_pos.x, 50, 1e-9);

    // DIMTAD 2 puts the text on the far side from the measured points: below
    // a dimension line drawn below them.
    s.text_above = 2;
    EXPECT_GT(dimension_geometry(linear({0, 0}, {100, 0}, {0, 20}), s, 1.0).text_pos.y, 20.0);
    EXPECT_LT(dimension_geometry(linear({0, 0}, {100, 0}, {0, -20}), s, 1.0).text_pos.y, -20.0);

    // An aligned dimension of coincident points measures 0 along +X.
    doc::Dimension same = linear({3, 3}, {3, 3}, {3, 5});
    same.kind = doc::DimKind::plain(doc::DimKind::Kind::Aligned);
    EXPECT_EQ(dimension_geometry(same, s, 1.0).measurement, 0.0);
}

TEST(DimLinear, FixedLengthExtensionLines) {
    doc::DimStyle s;
    s.fixed_ext = true;
    s.fixed_ext_length = 5;
    s.ext_offset = 1;
    s.text_above = 1;
    struct Case {
        double across;  // distance of the dimension line from the points
        double start;   // where the extension line starts
    } cases[] = {{30, 25}, {3, 1}};
    for (const Case& c : cases) {
        const auto ext = lines_of(dimension_geometry(linear({0, 0}, {10, 0}, {0, c.across}), s, 1.0), LineRole::Ext);
        EXPECT_NEAR(ext.at(0)[0].y, c.start, 1e-12) << c.across;
    }
}

// Whether text and arrowheads go between the extension lines. Text height 2.5
// makes the value far wider than the short spans used here.
TEST(DimLinear, FitRules) {
    struct Case {
        const char* name;
        double span;
        std::uint8_t fit;
        bool tix;
        bool text_inside;
        bool arrows_inside;
    };
    const std::vector<Case> cases{
        {"room for both", 200, 0, false, true, true},
        {"fit 0: both out", 4, 0, false, false, false},
        {"fit 2, span not above two arrows: both out", 4, 2, false, false, false},
        {"fit 2, arrows fit: text out", 6, 2, false, false, true},
        {"fit 3, arrows fit: text out", 6, 3, false, false, true},
        {"fit 1: text does not fit either", 6, 1, false, false, false},
        {"DIMTIX keeps the text inside", 4, 0, true, true, false},
    };
    for (const Case& c : cases) {
        doc::DimStyle s;
        s.arrow_size = 2.5;
        s.text_height = 2.5;
        s.fit = c.fit;
        s.text_inside = c.tix;
        const DimGeometry g = dimension_geometry(linear({0, 0}, {c.span, 0}, {0, 10}), s, 1.0);
        EXPECT_EQ(g.text_pos.x > 0 && g.text_pos.x < c.span, c.text_inside) << c.name;
        EXPECT_EQ(first_arrow_inside(g), c.arrows_inside) << c.name;
    }
}

TEST(DimLinear, TicksSuppressionAndLineBreaks) {
    doc::DimStyle ticks;
    ticks.tick_size = 0.5;
    ticks.dim_line_extend = 1;
    ticks.text_above = 1;
    const auto lines = lines_of(dimension_geometry(linear({0, 0}, {0.4, 0}, {0, 10}), ticks, 1.0), LineRole::Dim);
    // Two ticks, the line, which runs past both extension lines, and the
    // line out to the text that did not fit between them.
    ASSERT_EQ(lines.size(), 4u);
    expect_near(lines[2][0], {-1, 10});
    expect_near(lines[2][1], {1.4, 10});

    doc::DimStyle sd1;
    sd1.suppress_dim1 = true;
    sd1.text_above = 1;
    const DimGeometry half = dimension_geometry(linear({0, 0}, {10, 0}, {0, 10}), sd1, 1.0);
    EXPECT_EQ(half.fills.size(), 1u);
    const auto hl = lines_of(half, LineRole::Dim);
    ASSERT_EQ(hl.size(), 1u);
    expect_near(hl[0][0], {5, 10});

    struct Case {
        std::uint8_t tad;
        double tvp;
        std::size_t pieces;
        double above;  // text centre above the line, in text heights
    } cases[] = {{0, 0.5, 2, 0.5}, {0, 0.7, 1, 0.7}, {0, -0.7, 1, -0.7}, {0, 0.0, 2, 0.0}};
    for (const Case& c : cases) {
        doc::DimStyle s;
        s.text_above = c.tad;
        s.text_vertical_pos = c.tvp;
        const DimGeometry g = dimension_geometry(linear({0, 0}, {10, 0}, {0, 10}), s, 1.0);
        EXPECT_EQ(lines_of(g, LineRole::Dim).size(), c.pieces) << c.tvp;
        EXPECT_NEAR(g.text_pos.y, 10 + c.above * s.text_height, 1e-12) << c.tvp;
    }
}

TEST(DimLinear, TextAnglesJustificationAndJog) {
    using std::numbers::pi;
    EXPECT_EQ(math::readable(pi / 2 + 1e-9), pi / 2 + 1e-9);
    EXPECT_NEAR(math::readable(pi / 2 + 1e-6), 1e-6 - pi / 2, 1e-12);

    // An aligned dimension running right to left gets readable, aligned text.
    doc::DimStyle s;
    s.text_inside_horizontal = false;
    doc::Dimension d = linear({10, 0}, {0, 0}, {0, 5});
    d.kind = doc::DimKind::plain(doc::DimKind::Kind::Aligned);
    EXPECT_NEAR(dimension_geometry(d, s, 1.0).rotation, 0.0, 1e-12);

    // Text over the second extension line, turned along it.
    doc::DimStyle over;
    over.text_just = 4;
    const DimGeometry g = dimension_geometry(linear({0, 0}, {10, 0}, {0, 10}), over, 1.0);
    EXPECT_NEAR(g.rotation, pi / 2, 1e-12);
    EXPECT_GT(g.text_pos.y, 10 + over.ext_extend);
    EXPECT_GT(g.text_pos.x, 10);

    // A jog cuts the line around its point and adds the four-point symbol.
    doc::DimStyle above;
    above.text_above = 1;
    doc::Dimension jog = linear({0, 0}, {10, 0}, {0, 10});
    jog.marks.jog_line = geom::Vec3{3, 12, 0};
    const auto dl = lines_of(dimension_geometry(jog, above, 1.0), LineRole::Dim);
    ASSERT_EQ(dl.size(), 3u);
    const double r = 0.75 * above.text_height;
    expect_near(dl[0][1], {3 - r, 10});
    expect_near(dl[1][0], {3 + r, 10});
    ASSERT_EQ(dl[2].size(), 4u);
    expect_near(dl[2][1], {3 - r / 4, 10 + r});
}

}  // namespace
}  // namespace quorvane::render::dim
