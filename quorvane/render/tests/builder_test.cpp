#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/builder.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;

struct Fixture {
    doc::Drawing drawing = doc::Drawing::bare();
    pipeline::Options options;
    std::atomic<std::uint64_t> budget{0};
    Builder b{options, budget};
    Ctx ctx = Ctx::root(drawing, 0x2A);
    Ink ink;
};

TEST(RenderBuilder, TooFewPointsAddNothingAndDoNotTruncate) {
    Fixture f;
    const std::vector<Vec2> one{{1, 1}}, two{{0, 0}, {1, 1}};
    f.b.polyline(f.ctx, f.ink, one, 0.5f);
    f.b.hairline(f.ctx, f.ink, one);
    f.b.tris_at(1, f.ink, two, geom::Mat3::identity());
    EXPECT_TRUE(f.b.list.prims.empty());
    EXPECT_FALSE(f.b.list.truncated);
}

TEST(RenderBuilder, BudgetRefusesThePrimitiveThatPassesTheLimitAndEveryLaterOne) {
    Fixture f;
    f.budget = POINT_LIMIT - 2;
    const std::vector<Vec2> three{{0, 0}, {1, 0}, {2, 0}}, two{{0, 0}, {1, 0}};
    f.b.polyline(f.ctx, f.ink, three, 0.0f);  // would reach the limit + 1
    EXPECT_TRUE(f.b.list.prims.empty());
    EXPECT_TRUE(f.b.list.truncated);
    f.b.point(f.ctx, f.ink, {0, 0});  // the points were not given back
    EXPECT_TRUE(f.b.list.prims.empty());

    Fixture exact;
    exact.budget = POINT_LIMIT - 2;
    exact.b.polyline(exact.ctx, exact.ink, two, 0.0f);  // reaches the limit exactly
    EXPECT_EQ(exact.b.list.prims.size(), 1u);
    EXPECT_FALSE(exact.b.list.truncated);
}

TEST(RenderBuilder, OutputCoordinatesBoundsAndOwner) {
    Fixture f;
    f.ctx.xform = geom::Mat3::translate({100, 0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Vec2> pts{{0, 0}, {nan, 5}, {1, 2}};
    f.b.polyline(f.ctx, f.ink, pts, 0.35f);
    ASSERT_EQ(f.b.list.points.size(), 3u);
    EXPECT_TRUE(std::isnan(f.b.list.points[1].x));  // kept, but not in the bounds
    EXPECT_EQ(f.b.list.bounds.min, (Vec2{100, 0}));
    EXPECT_EQ(f.b.list.bounds.max, (Vec2{101, 2}));
    const DPrim& p = f.b.list.prims[0];
    EXPECT_EQ(p.owner, 0x2Au);
    EXPECT_EQ(p.kind, PrimKind::Stroke);
    EXPECT_EQ(p.count, 3u);
    EXPECT_FLOAT_EQ(p.width, 0.35f);
}

TEST(RenderBuilder, InfiniteLinesStoreAUnitDirectionAndLeaveTheBounds) {
    Fixture f;
    f.ctx.xform = geom::Mat3::scale(2.0);
    f.b.infinite(f.ctx, f.ink, true, {1, 1}, {0, 3});
    f.b.infinite(f.ctx, f.ink, false, {5, 5}, {0, 0});
    ASSERT_EQ(f.b.list.prims.size(), 2u);
    EXPECT_TRUE(f.b.list.prims[0].ray);
    EXPECT_FALSE(f.b.list.prims[1].ray);
    EXPECT_EQ(f.b.list.points[0], (Vec2{2, 2}));
    EXPECT_EQ(f.b.list.points[1], (Vec2{0, 1}));
    EXPECT_EQ(f.b.list.points[3], (Vec2{0, 0}));
    EXPECT_TRUE(f.b.list.bounds.is_empty());
}

TEST(RenderAppend, ShiftsRangesPadsPensAndJoinsBoundsAndFlags) {
    Fixture a, s;
    const std::vector<Vec2> line{{0, 0}, {1, 1}};
    const std::vector<Vec2> tri{{0, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 5; ++i) a.b.polyline(a.ctx, a.ink, line, 0.0f);
    a.b.list.pens = {pen::Pen{1, 0, 0}, pen::Pen{}};
    s.b.tris_at(7, s.ink, tri, geom::Mat3::translate({10, 10}));
    s.b.polyline(s.ctx, s.ink, line, 0.0f);
    s.b.list.pens = {pen::Pen{0, 2, 0}};
    s.b.list.truncated = true;
    s.b.list.nested = std::numeric_limits<std::uint64_t>::max();
    a.b.list.nested = 3;
    DisplayList d = std::move(a.b.list);
    display::append(d, std::move(s.b.list));
    ASSERT_EQ(d.prims.size(), 7u);
    EXPECT_EQ(d.prims[5].start, 0u);   // the fill's range is in tri_points
    EXPECT_EQ(d.prims[6].start, 10u);  // after the five strokes' points
    ASSERT_EQ(d.pens.size(), 6u);      // padded to five, then the source's one
    EXPECT_EQ(d.pens[5], (pen::Pen{0, 2, 0}));
    EXPECT_EQ(d.bounds.max, (Vec2{11, 11}));
    EXPECT_TRUE(d.truncated);
    EXPECT_EQ(d.nested, std::numeric_limits<std::uint64_t>::max());

    DisplayList empty;
    DisplayList with_bounds;
    with_bounds.bounds.extend(Vec2{3, 4});
    display::append(with_bounds, std::move(empty));
    EXPECT_EQ(with_bounds.bounds.min, (Vec2{3, 4}));
}

TEST(RenderInk, ResolvesByLayerByBlockAciAndTrueColour) {
    using color::Color;
    struct Case {
        Color c, layer, block;
        bool foreground;
        std::uint8_t aci;
        color::Rgb rgb;
    };
    const std::vector<Case> cases{
        {Color::by_layer(), Color::index(1), Color::index(3), false, 1, {255, 0, 0}},
        {Color::by_block(), Color::index(1), Color::index(3), false, 3, {0, 255, 0}},
        {Color::by_block(), Color::index(1), Color::by_layer(), true, 7, {255, 255, 255}},
        {Color::index(7), Color::index(1), Color::index(3), true, 7, {255, 255, 255}},
        {Color::true_color(1, 2, 3), Color::index(1), Color::index(3), false, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const Ink i = ink(c.c, c.layer, c.block);
        EXPECT_EQ(i.foreground, c.foreground);
        EXPECT_EQ(i.aci, c.aci);
        EXPECT_EQ(i.rgb, c.rgb);
    }
}

}  // namespace
}  // namespace quorvane::render

namespace quorvane::render {
namespace {

TEST(RenderBuilder, ImagesPlacedByTheirRaster) {
    struct Fix : Fixture {};
    doc::Image e;
    e.insert = {10, 20, 0};
    e.u = {1, 0, 0};
    e.v = {0, 1, 0};
    e.size = {200, 100};
    auto raster = std::make_shared<doc::Raster>();
    raster->width = 400;
    raster->height = 200;
    Fix f;
    f.b.image(f.ctx, f.ink, e, raster);
    ASSERT_EQ(f.b.list.images.size(), 1u);
    const DImage& img = f.b.list.images[0];
    EXPECT_EQ(img.origin, (geom::Vec2{10, 120}));
    EXPECT_EQ(img.u, (geom::Vec2{0.5, 0}));  // the raster has twice the entity's pixels
    EXPECT_EQ(img.v, (geom::Vec2{0, -0.5}));
    EXPECT_EQ(f.b.list.prims[0].kind, PrimKind::Picture);
    EXPECT_TRUE(img.clip.empty());

    e.clipping = true;
    e.clip = {{10, 20}, {30, 40}};
    Fix clipped;
    clipped.b.image(clipped.ctx, clipped.ink, e, raster);
    const std::vector<geom::Vec2> corners{{20.5, 99.5}, {40.5, 99.5}, {40.5, 79.5}, {20.5, 79.5}};
    EXPECT_EQ(clipped.b.list.images[0].clip, (std::vector<std::vector<geom::Vec2>>{corners}));

    e.clip = {{10, 20}};
    Fix one;
    one.b.image(one.ctx, one.ink, e, raster);
    EXPECT_TRUE(one.b.list.images[0].clip.empty());

    auto empty = std::make_shared<doc::Raster>();
    empty->height = 10;
    Fix none;
    none.b.image(none.ctx, none.ink, e, empty);
    EXPECT_TRUE(none.b.list.prims.empty());
    EXPECT_FALSE(none.b.list.truncated);
}

}  // namespace
}  // namespace quorvane::render
