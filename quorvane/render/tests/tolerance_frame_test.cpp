#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/tolerance_frame.hpp"

namespace quorvane::render {
namespace {

using ostrel::base::testing::expect_near;
using geom::Vec2;
using doc::gdt::GdtPrim;

doc::Tolerance frame(geom::Vec3 dir) {
    doc::Tolerance t;
    t.insert = {2, 3, 0};
    t.dir = dir;
    t.text = "{\\Fgdt;j}%%v0.1%%vA";
    return t;
}

TEST(ToleranceFrame, LayoutAngleAndStyle) {
    doc::Drawing d = doc::Drawing::bare();
    const auto straight = tolerance::tolerance_in(d, frame({1, 0, 0}));
    ASSERT_FALSE(straight.lines.empty());
    ASSERT_FALSE(straight.texts.empty());
    EXPECT_EQ(straight.texts[0].angle, 0.0);
    // A zero or unusable direction lays the frame out unturned.
    for (const geom::Vec3 dir : {geom::Vec3{0, 0, 0}, geom::Vec3{NAN, 1, 0}})
        EXPECT_EQ(tolerance::tolerance_in(d, frame(dir)).lines, straight.lines);
    const auto turned = tolerance::tolerance_in(d, frame({0, 2, 0}));
    EXPECT_NEAR(turned.texts[0].angle, std::numbers::pi / 2, 1e-12);

    // The text height comes from the dimension style, found ignoring case.
    doc::DimStyle big;
    big.name = "Big";
    big.text_height = 1.0;
    d.dim_styles.push_back(big);
    doc::Tolerance t = frame({1, 0, 0});
    t.style = "BIG";
    EXPECT_DOUBLE_EQ(tolerance::tolerance_in(d, t).texts[0].height, 1.0);
}

TEST(ToleranceFrame, PrimitivePoints) {
    const auto zero = tolerance::gdt_points(GdtPrim::Circle{0.0, {1, 1}}, 0.01);
    ASSERT_EQ(zero.size(), 2u);
    expect_near(zero[0], {1, 1});
    expect_near(zero[1], {1, 1});
    const auto fine = tolerance::gdt_points(GdtPrim::Circle{1.0, {0, 0}}, 1e-12);
    // The tolerance is raised to a millionth of the radius: 2222 segments, not thousands more.
    EXPECT_EQ(fine.size(), 2223u);
    EXPECT_EQ(fine.front(), fine.back());
    const auto coarse = tolerance::gdt_points(GdtPrim::Circle{-2.0, {0, 0}}, 0.5);
    expect_near(coarse.front(), {2, 0});
    EXPECT_EQ(coarse.size(), 6u);  // a sagitta of 0.5 on radius 2: five chords
    const auto arc = tolerance::gdt_points(GdtPrim::Arc{1.0, 0.0, std::numbers::pi / 2, {0, 0}}, 0.001);
    expect_near(arc.front(), {1, 0});
    expect_near(arc.back(), {0, 1});
    EXPECT_EQ(tolerance::gdt_points(GdtPrim::Triangle{{Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}}}, 0.1).size(), 3u);
}

TEST(ToleranceFrame, DrawnInStyleColoursTextsOnlyWhenAsked) {
    doc::Drawing d = doc::Drawing::bare();
    doc::DimStyle s;
    s.name = "Standard";
    s.dim_line_color = color::Color::index(1);
    s.text_color = color::Color::by_layer();
    d.dim_styles = {s};
    doc::Layer l = doc::Layer::make("Gdt");
    l.color = color::Color::index(3);
    d.layers.push_back(l);
    doc::Common common;
    common.layer = "0";
    for (const bool texts : {true, false}) {
        pipeline::Options options;
        options.texts = texts;
        std::atomic<std::uint64_t> budget{0};
        Builder b{options, budget};
        Ctx ctx = Ctx::root(d, 9);
        ctx.block_layer = "Gdt";  // layer "0" inside a reference on layer Gdt
        tolerance::draw(b, ctx, common, frame({1, 0, 0}), 0.0f, 0.01);
        std::size_t red = 0, green = 0;
        for (const DPrim& p : b.list.prims) {
            const color::Rgb rgb{p.rgb[0], p.rgb[1], p.rgb[2]};
            red += rgb == render::ink(color::Color::index(1), {}, {}).rgb;
            green += rgb == render::ink(color::Color::index(3), {}, {}).rgb;
        }
        EXPECT_GT(red, 0u);
        EXPECT_EQ(green > 0, texts);
    }
}

}  // namespace
}  // namespace quorvane::render
