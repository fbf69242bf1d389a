#include "quorvane/doc/gdt/gdt_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"

namespace quorvane::doc::gdt {
namespace {

using ostrel::base::testing::expect_near;

constexpr double PI = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

const MeasureText SIX_TENTHS = [](std::string_view text, double h) { return 0.6 * h * static_cast<double>(text.size()); };

// The two points of a border line.
std::pair<geom::Vec2, geom::Vec2> ends(const GdtPrim& p) {
    const auto& pl = std::get<GdtPrim::Polyline>(p);
    EXPECT_EQ(pl.points.size(), 2u);
    return {pl.points.front(), pl.points.back()};
}

TEST(GdtLayoutTest, FirstExampleRow) {
    const GdtLayout l = layout_frame("{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA%%vB", SIX_TENTHS, 0, 0, 0, 1, NaN);
    // Left borders at 0, 2, 7.3, 9.3; then right, top, bottom.
    const std::vector<std::pair<geom::Vec2, geom::Vec2>> lines{
        {{0, 1}, {0, -1}},      {{2, 1}, {2, -1}},  {{7.3, 1}, {7.3, -1}}, {{9.3, 1}, {9.3, -1}},
        {{11.3, 1}, {11.3, -1}}, {{0, 1}, {11.3, 1}}, {{0, -1}, {11.3, -1}},
    };
    ASSERT_EQ(l.lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto [a, b] = ends(l.lines[i]);
        expect_near(a, lines[i].first, 1e-9, "line " + std::to_string(i));
        expect_near(b, lines[i].second, 1e-9, "line " + std::to_string(i));
    }
    const auto& circle = std::get<GdtPrim::Circle>(l.symbols.at(0));
    expect_near(circle.centre, {1, 0}, 1e-9, "position circle");
    EXPECT_NEAR(circle.radius, 0.3, 1e-12);
    // Position has three primitives; the diameter symbol starts at u = 2.5:
    // its circle of radius 0.35 is centred half a height further on.
    const auto& dia = std::get<GdtPrim::Circle>(l.symbols.at(3));
    expect_near(dia.centre, {3.0, 0}, 1e-9, "diameter circle");
    // Maximum material symbol from u = 5.8.
    const auto& mmc = std::get<GdtPrim::Circle>(l.symbols.at(5));
    expect_near(mmc.centre, {6.3, 0}, 1e-9, "mmc circle");
    ASSERT_EQ(l.texts.size(), 3u);
    EXPECT_EQ(l.texts[0].text, "0.5");
    expect_near(l.texts[0].pos, {3.75, -0.5}, 1e-9, "0.5");
    EXPECT_EQ(l.texts[1].text, "A");
    expect_near(l.texts[1].pos, {8, -0.5}, 1e-9, "A");
    EXPECT_EQ(l.texts[0].height, 1.0);
    EXPECT_EQ(l.texts[0].angle, 0.0);
    expect_near(l.bounds.min, {0, -1}, 1e-9, "bounds min");
    expect_near(l.bounds.max, {11.3, 1}, 1e-9, "bounds max");
}

TEST(GdtLayoutTest, RowsAndTopBorders) {
    using Line = std::array<double, 4>;  // u0, v0, u1, v1
    struct Case {
        std::string name;
        std::string text;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases{
        {"longer second row",
         "AB%%vC^JABCDEFGH%%vX%%vY",
         {{0, 1, 0, -1}, {2.2, 1, 2.2, -1}, {4.2, 1, 4.2, -1}, {0, 1, 4.2, 1}, {0, -1, 4.2, -1},
          {0, -1, 0, -3}, {5.8, -1, 5.8, -3}, {7.8, -1, 7.8, -3}, {9.8, -1, 9.8, -3}, {4.2, -1, 9.8, -1},
          {0, -3, 9.8, -3}}},
        {"shorter second row",
         "ABCDEFGH%%vX%%vY^JC",
         {{0, 1, 0, -1}, {5.8, 1, 5.8, -1}, {7.8, 1, 7.8, -1}, {9.8, 1, 9.8, -1}, {0, 1, 9.8, 1}, {0, -1, 9.8, -1},
          {0, -1, 0, -3}, {2, -1, 2, -3}, {0, -3, 2, -3}}},
        {"blank cells and rows vanish",
         "%%v  %%vA^J^J %%v ^JB",
         {{0, 1, 0, -1}, {2, 1, 2, -1}, {0, 1, 2, 1}, {0, -1, 2, -1}, {0, -1, 0, -3}, {2, -1, 2, -3},
          {0, -3, 2, -3}}},
    };
    for (const Case& c : cases) {
        const GdtLayout l = layout_frame(c.text, SIX_TENTHS, 0, 0, 0, 1, NaN);
        ASSERT_EQ(l.lines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const auto [a, b] = ends(l.lines[i]);
            const std::string what = c.name + ", line " + std::to_string(i);
            expect_near(a, {c.lines[i][0], c.lines[i][1]}, 1e-9, what);
            expect_near(b, {c.lines[i][2], c.lines[i][3]}, 1e-9, what);
        }
    }
    const GdtLayout blanks = layout_frame("%%v  %%vA^J^J %%v ^JB", SIX_TENTHS, 0, 0, 0, 1, NaN);
    ASSERT_EQ(blanks.texts.size(), 2u);
    EXPECT_EQ(blanks.texts[0].text, "A");
    expect_near(blanks.texts[0].pos, {0.7, -0.5}, 1e-9, "A in row 0");
    EXPECT_EQ(blanks.texts[1].text, "B");
    expect_near(blanks.texts[1].pos, {0.7, -2.5}, 1e-9, "B in row 1");
    expect_near(blanks.bounds.min, {0, -3}, 1e-9, "two rows");
    expect_near(blanks.bounds.max, {2, 1}, 1e-9, "two rows");
}

TEST(GdtLayoutTest, SizesAreCleaned) {
    struct Case {
        std::string name;
        MeasureText measure;
        double height, gap;
        double cell_width;  // of the one cell "ab"
        double text_height;
    };
    const auto fixed = [](double w) { return MeasureText([w](std::string_view, double) { return w; }); };
    const std::vector<Case> cases{
        {"zero height", fixed(0), 0, NaN, 0.36, 0.18},
        {"negative height", fixed(0), -1, NaN, 0.36, 0.18},
        {"infinite height", fixed(0), INF, NaN, 0.36, 0.18},
        {"huge height", fixed(0), 1e300, NaN, 2e12, 1e12},
        {"large gap", fixed(1.2), 2, 10, 9.2, 2},
        {"negative gap", fixed(1.2), 2, -0.3, 4.0, 2},   // pad 0.5, then the 2h minimum
        {"small gap", fixed(5), 2, 0.1, 6.0, 2},           // pad 0.5
        {"NaN width", fixed(NaN), 1, NaN, 2, 1},
        {"negative width", fixed(-3), 1, NaN, 2, 1},
        {"huge width", fixed(1e9), 1, NaN, 4097, 1},
        {"infinite width", fixed(INF), 1, NaN, 2, 1},
    };
    for (const Case& c : cases) {
        const GdtLayout l = layout_frame("ab", c.measure, 0, 0, 0, c.height, c.gap);
        ASSERT_EQ(l.texts.size(), 1u) << c.name;
        EXPECT_EQ(l.texts[0].height, c.text_height) << c.name;
        EXPECT_NEAR(l.bounds.max.x, c.cell_width, 1e-9 * c.cell_width) << c.name;
    }
}

TEST(GdtLayoutTest, PlacementInTheDrawing) {
    const GdtLayout l = layout_frame("A", SIX_TENTHS, 10, 5, PI / 2, 1, NaN);
    const auto [a, b] = ends(l.lines.at(0));
    expect_near(a, {9, 5}, 1e-9, "left border start");
    expect_near(b, {11, 5}, 1e-9, "left border end");
    ASSERT_EQ(l.texts.size(), 1u);
    expect_near(l.texts[0].pos, {10.5, 5.7}, 1e-9, "text");
    EXPECT_EQ(l.texts[0].angle, PI / 2);

    // Unusable angle and base point.
    const GdtLayout n = layout_frame("A", SIX_TENTHS, NaN, 3, NaN, 1, NaN);
    expect_near(n.texts.at(0).pos, {0.7, -0.5}, 1e-9, "NaN base point");
    EXPECT_EQ(n.texts[0].angle, 0.0);

    // Symbols turn with the frame: an arc's angles grow by the frame's angle.
    const GdtLayout arc = layout_frame("{\\Fgdt;k}", SIX_TENTHS, 0, 0, 0.5, 2, NaN);
    const auto& p = std::get<GdtPrim::Arc>(arc.symbols.at(0));
    EXPECT_DOUBLE_EQ(p.start, 0.5);
    EXPECT_DOUBLE_EQ(p.end, PI + 0.5);
    EXPECT_DOUBLE_EQ(p.radius, 0.9);

    for (const std::string text : {"   ", "", "%%v ^J "}) {
        const GdtLayout e = layout_frame(text, SIX_TENTHS, 3, 4, 0, 1, NaN);
        EXPECT_TRUE(e.lines.empty() && e.symbols.empty() && e.texts.empty()) << text;
        EXPECT_EQ(e.bounds, geom::Bounds2::from_points({geom::Vec2{3, 4}})) << text;
    }
    const GdtLayout e = layout_frame(" ", SIX_TENTHS, INF, 4, 0, 1, NaN);
    EXPECT_EQ(e.bounds, geom::Bounds2::from_points({geom::Vec2{0, 0}}));
}

TEST(GdtLayoutTest, SymbolDrawings) {
    struct Case {
        GdtSymbol symbol;
        std::size_t count;
        std::string kinds;  // P polyline, C circle, A arc, T triangle
    };
    const std::vector<Case> cases{
        {GdtSymbol::Position, 3, "CPP"},       {GdtSymbol::Concentricity, 2, "CC"},
        {GdtSymbol::Symmetry, 3, "PPP"},       {GdtSymbol::Parallelism, 2, "PP"},
        {GdtSymbol::Perpendicularity, 2, "PP"}, {GdtSymbol::Angularity, 1, "P"},
        {GdtSymbol::Cylindricity, 3, "CPP"},   {GdtSymbol::Flatness, 1, "P"},
        {GdtSymbol::Circularity, 1, "C"},      {GdtSymbol::Straightness, 1, "P"},
        {GdtSymbol::SurfaceProfile, 2, "AP"},  {GdtSymbol::LineProfile, 1, "A"},
        {GdtSymbol::CircularRunout, 2, "PT"},  {GdtSymbol::TotalRunout, 5, "PPPTT"},
        {GdtSymbol::Diameter, 2, "CP"},        {GdtSymbol::Mmc, 2, "CP"},
        {GdtSymbol::Lmc, 2, "CP"},             {GdtSymbol::Rfs, 3, "CAA"},
        {GdtSymbol::Projected, 4, "CPAP"},
    };
    for (const Case& c : cases) {
        const std::vector<GdtPrim> prims = symbol_prims(c.symbol);
        std::string kinds;
        for (const GdtPrim& p : prims) kinds += "PCAT"[p.index()];
        EXPECT_EQ(kinds, c.kinds) << symbol_name(c.symbol);
    }
    // The arrowheads: at the end of the polyline, 0.3 back and 0.1 to each side.
    const auto runout = symbol_prims(GdtSymbol::TotalRunout);
    const auto& t = std::get<GdtPrim::Triangle>(runout[3]);
    const geom::Vec2 e{0.45, 0.95};
    const double len = std::hypot(0.4, 0.9);
    const geom::Vec2 d{0.4 / len, 0.9 / len};
    const geom::Vec2 c = e - d * 0.3;
    const geom::Vec2 n{-d.y, d.x};
    expect_near(t.corners[0], e, 1e-9, "tip");
    expect_near(t.corners[1], c + n * 0.1, 1e-9, "left");
    expect_near(t.corners[2], c - n * 0.1, 1e-9, "right");
    expect_near(std::get<GdtPrim::Triangle>(runout[4]).corners[0], {0.9, 0.95}, 1e-9, "third polyline's tip");
    // Exact values as written, a minus included.
    const auto cyl = symbol_prims(GdtSymbol::Cylindricity);
    EXPECT_EQ(std::get<GdtPrim::Polyline>(cyl[2]).points[0], (geom::Vec2{0.5605832052406452, -0.0799393720405348}));
    const auto rfs = symbol_prims(GdtSymbol::Rfs);
    EXPECT_DOUBLE_EQ(std::get<GdtPrim::Arc>(rfs[1]).start, PI / 9);
    EXPECT_DOUBLE_EQ(std::get<GdtPrim::Arc>(rfs[2]).start, 10 * PI / 9);
    EXPECT_DOUBLE_EQ(std::get<GdtPrim::Arc>(symbol_prims(GdtSymbol::Projected)[2]).start, -PI / 2);
}

TEST(GdtLayoutTest, MapPrim) {
    const auto shift = [](geom::Vec2 p) { return geom::Vec2{p.x * 2 + 1, p.y * 2}; };
    EXPECT_EQ(map_prim(GdtPrim::Arc{0.5, 0.1, 0.2, {1, 1}}, shift, 2, 0.5), (GdtPrim{GdtPrim::Arc{1.0, 0.6, 0.7, {3, 2}}}));
    EXPECT_EQ(map_prim(GdtPrim::Circle{0.5, {0, 1}}, shift, 3, 0.5), (GdtPrim{GdtPrim::Circle{1.5, {1, 2}}}));
    EXPECT_EQ(map_prim(GdtPrim::Polyline{{{0, 0}, {1, 1}}}, shift, 3, 0.5),
              (GdtPrim{GdtPrim::Polyline{{{1, 0}, {3, 2}}}}));
    EXPECT_EQ(map_prim(GdtPrim::Triangle{{geom::Vec2{0, 0}, {1, 0}, {0, 1}}}, shift, 3, 0.5),
              (GdtPrim{GdtPrim::Triangle{{geom::Vec2{1, 0}, {3, 0}, {1, 2}}}}));
}

}  // namespace
}  // namespace quorvane::doc::gdt
