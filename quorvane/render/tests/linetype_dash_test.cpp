#include <gtest/gtest.h>

#include <vector>

#include "quorvane/render/linetype_dash.hpp"
#include "quorvane/render/wide.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;
using Pieces = std::vector<linetype::Piece>;

doc::Linetype lt(std::vector<double> lengths) { return doc::Linetype::simple("T", "", lengths); }

TEST(RenderLinetype, DashesRunOnAcrossVertices) {
    const std::vector<Vec2> straight{{0, 0}, {2, 0}};
    EXPECT_EQ(linetype::apply(straight, lt({0.5, -0.25}), 1.0, 0.0),
              (Pieces{{{0, 0}, {0.5, 0}}, {{0.75, 0}, {1.25, 0}}, {{1.5, 0}, {2, 0}}}));
    // A dash crossing a vertex contains it.
    const std::vector<Vec2> bent{{0, 0}, {1, 0}, {1, 1}};
    EXPECT_EQ(linetype::apply(bent, lt({1.5, -0.5}), 1.0, 0.0), (Pieces{{{0, 0}, {1, 0}, {1, 0.5}}}));
    // Scale stretches the pattern; an unusable scale counts as 1.
    EXPECT_EQ(linetype::apply(straight, lt({0.25, -0.125}), 2.0, 0.0).size(), 3u);
    EXPECT_EQ(linetype::apply(straight, lt({0.5, -0.25}), -1.0, 0.0).size(), 3u);
}

TEST(RenderLinetype, DotsAndGaps) {
    const std::vector<Vec2> line{{0, 0}, {2.5, 0}};
    EXPECT_EQ(linetype::apply(line, lt({0, 0, -1}), 1.0, 0.0), (Pieces{{{0, 0}}, {{1, 0}}, {{2, 0}}}));
    EXPECT_EQ(linetype::apply(line, lt({0, -1}), 1.0, 0.0), (Pieces{{{0, 0}}, {{1, 0}}, {{2, 0}}}));
    EXPECT_TRUE(linetype::apply(line, lt({-1}), 1.0, 0.0).empty());
    const auto r = linetype::ranges(2.5, lt({-1}), 1.0, 0.0);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->empty());
}

TEST(RenderLinetype, SolidFallbacks) {
    const std::vector<Vec2> line{{0, 0}, {10, 0}};
    const Pieces whole{{{0, 0}, {10, 0}}};
    EXPECT_EQ(linetype::apply(line, lt({}), 1.0, 0.0), whole);
    EXPECT_EQ(linetype::apply(line, lt({0.5, -0.5}), 1.0, 2.0), whole);  // shorter than a pixel
    EXPECT_EQ(linetype::apply(line, lt({1e-5, -1e-5}), 1.0, 0.0), whole);  // repeats over 50,000 times
    EXPECT_EQ(linetype::apply(std::vector<Vec2>{{0, 0}}, lt({1, -1}), 1.0, 0.0), (Pieces{{{0, 0}}}));
    EXPECT_FALSE(linetype::ranges(10, lt({0.5, -0.5}), 1.0, 2.0));
    EXPECT_FALSE(linetype::ranges(0, lt({0.5, -0.5}), 1.0, 0.0));
    EXPECT_FALSE(linetype::ranges(10, lt({}), 1.0, 0.0));
}

TEST(RenderLinetype, Ranges) {
    const auto r = linetype::ranges(2.5, lt({1, -0.5, 0, -0.5}), 1.0, 0.0);
    using R = std::vector<std::pair<double, double>>;
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (R{{0, 1}, {1.5, 1.5}, {2, 2.5}}));
}

std::vector<wide::Sample> samples() {
    return {{{0, 0}, {1, 0}, 1.0, 0.0}, {{10, 0}, {1, 0}, 3.0, 10.0}};
}

TEST(RenderWide, StationsAlongSamples) {
    const auto s = samples();
    const auto mid = wide::at(s, 5.0);
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->point, (Vec2{5, 0}));
    EXPECT_DOUBLE_EQ(mid->half_width, 2.0);
    const auto past = wide::at(s, 20.0);
    EXPECT_EQ(past->s, 10.0);  // the last sample with its own s
    const auto before = wide::at(s, -5.0);
    EXPECT_EQ(before->point, (Vec2{0, 0}));  // held at the first sample
    EXPECT_FALSE(wide::at({}, 1.0));
}

doc::LwPolyline wide_line(bool plinegen, double width) {
    doc::LwPolyline lw;
    lw.vertices = {{{0, 0}}, {{3, 0}}, {{3, 3}}};
    lw.const_width = width;
    lw.plinegen = plinegen;
    return lw;
}

TEST(RenderWide, PatternRestartsAtVerticesUnlessGenerated) {
    const doc::Linetype dashes = lt({2, -2});
    // Without the flag each 3-long segment starts with a dash: two dashes; with it, the pattern
    // runs on: 0..2 and 4..6.
    const wide::WideDashes apart = wide::dashed(wide_line(false, 1.0), dashes, 0.01, 1.0, 0.0);
    const wide::WideDashes joined = wide::dashed(wide_line(true, 1.0), dashes, 0.01, 1.0, 0.0);
    EXPECT_EQ(apart.spines, (Pieces{{{0, 0}, {2, 0}}, {{3, 0}, {3, 2}}}));
    EXPECT_EQ(joined.spines, (Pieces{{{0, 0}, {2, 0}}, {{3, 1}, {3, 3}}}));
    EXPECT_EQ(apart.triangles.size(), 12u);
}

TEST(RenderWide, DotsAreLinesAcrossTheWidthOrPoints) {
    const doc::Linetype dots = lt({0, -1});
    const wide::WideDashes thick = wide::dashed(wide_line(true, 2.0), dots, 0.01, 1.0, 0.0);
    ASSERT_FALSE(thick.dots.empty());
    EXPECT_EQ(thick.dots[0], (linetype::Piece{{0, 1}, {0, -1}}));
    const wide::WideDashes thin = wide::dashed(wide_line(true, 0.0), dots, 0.01, 1.0, 0.0);
    EXPECT_EQ(thin.dots[0], (linetype::Piece{{0, 0}}));
}

}  // namespace
}  // namespace quorvane::render
