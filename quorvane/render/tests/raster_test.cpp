#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ostrel/image_codecs/png_decode.hpp"
#include "quorvane/doc/store/raster.hpp"
#include "quorvane/render/raster.hpp"

namespace quorvane::render::raster {
namespace {

using geom::Vec2;

// A list built by hand: each call appends one primitive over its own points.
struct ListMaker {
    DisplayList list;

    DPrim& add(PrimKind kind, std::vector<Vec2> pts, std::array<std::uint8_t, 3> rgb = {0, 0, 0}) {
        DPrim p;
        p.kind = kind;
        auto& arr = p.uses_tri_points() ? list.tri_points : list.points;
        p.start = static_cast<std::uint32_t>(arr.size());
        p.count = static_cast<std::uint32_t>(pts.size());
        arr.insert(arr.end(), pts.begin(), pts.end());
        std::copy(rgb.begin(), rgb.end(), p.rgb);
        list.prims.push_back(p);
        return list.prims.back();
    }
};

// The view 0..100 x 0..100 on a 100 x 100 pixmap: one pixel per unit, y up.
View unit_view() { return View::fit({0, 0}, {100, 100}, 100, 100, 0.0); }

const std::uint8_t* at(const Pixmap& pm, std::uint32_t x, std::uint32_t y) {
    return pm.rgba.data() + (std::size_t{y} * pm.width + x) * 4;
}

TEST(RasterView, OfWindowDerivesTheMissingSideWithinTheLimits) {
    struct Case {
        Vec2 max;
        std::optional<std::uint32_t> w, h;
        std::uint32_t want_w, want_h;
    };
    const Case cases[] = {
        {{2, 1}, std::nullopt, std::nullopt, 1600, 800},
        {{2, 1}, std::nullopt, 4, 16, 16},          // width 8 raised to 16
        {{2, 1}, 20000, std::nullopt, 8192, 8192},  // 20000 / 2 = 10000 lowered too
        {{1, 2}, 300, std::nullopt, 300, 600},
        {{0, 0}, std::nullopt, std::nullopt, 1600, 1600},  // no extent: square
        {{2, 1}, 5, 9000, 16, 8192},
    };
    for (const Case& c : cases) {
        const View v = View::of_window({0, 0}, c.max, c.w, c.h);
        EXPECT_EQ(v.width, c.want_w) << c.max.x << "x" << c.max.y;
        EXPECT_EQ(v.height, c.want_h) << c.max.x << "x" << c.max.y;
    }
    const View v = View::of_window({0, 0}, {2, 1}, std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(v.scale, 800.0);
    EXPECT_DOUBLE_EQ(v.centre.x, 1.0);
}

TEST(RasterView, FitUsesTheTighterSideAndFallsBackOnBadRectangles) {
    const View v = View::fit({-10, 0}, {10, 5}, 200, 200, 0.5);
    EXPECT_DOUBLE_EQ(v.scale, 5.0);
    EXPECT_DOUBLE_EQ(v.centre.y, 2.5);
    const View bad = View::fit({1, 1}, {0, 0}, 10, 10, 0.0);
    EXPECT_DOUBLE_EQ(bad.scale, 1.0);
    EXPECT_DOUBLE_EQ(bad.centre.x, 0.0);
    const double big = std::numeric_limits<double>::max();
    const View huge = View::fit({-big, -big}, {big, big}, 10, 10, 0.0);
    EXPECT_TRUE(std::isfinite(huge.centre.x));
    EXPECT_GT(huge.scale, 0.0);
}

TEST(RasterRender, SidesOutsideOneTo16384GiveNoPixmap) {
    const DisplayList empty;
    struct Case {
        std::uint32_t w, h;
        bool ok;
    };
    for (const Case c : {Case{16384, 1, true}, Case{1, 16384, true}, Case{16385, 10, false}, Case{10, 16385, false},
                         Case{0, 10, false}}) {
        View v;
        v.width = c.w;
        v.height = c.h;
        const auto pm = render(empty, v, RasterOptions{});
        EXPECT_EQ(pm.has_value(), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(render_png(empty, v, RasterOptions{}).has_value(), c.ok) << c.w << "x" << c.h;
    }
}

TEST(RasterRender, ForegroundLinesTakeTheBackgroundsContrast) {
    for (const std::uint8_t bg : {std::uint8_t{0}, std::uint8_t{255}}) {
        ListMaker m;
        m.add(PrimKind::Stroke, {{0, 50.5}, {100, 50.5}}, {200, 10, 10}).foreground = true;
        RasterOptions o;
        o.background = {bg, bg, bg};
        o.line_px = 3.0f;
        const auto pm = render(m.list, unit_view(), o);
        ASSERT_TRUE(pm);
        const std::uint8_t want = bg == 0 ? 255 : 0;
        EXPECT_EQ(at(*pm, 50, 49)[0], want);
        EXPECT_EQ(at(*pm, 50, 49)[1], want);
        EXPECT_EQ(at(*pm, 50, 10)[0], bg) << "away from the line";
    }
}

TEST(RasterRender, TransparencyAboveNinetyPercentDrawsAsNinety) {
    std::vector<std::uint8_t> pixels[2];
    for (int i = 0; i < 2; ++i) {
        ListMaker m;
        m.add(PrimKind::Fill, {{10, 10}, {90, 10}, {90, 90}}).transparency = i == 0 ? 90 : 100;
        pixels[i] = render(m.list, unit_view(), RasterOptions{})->rgba;
    }
    EXPECT_EQ(pixels[0], pixels[1]);
    ListMaker m;
    m.add(PrimKind::Fill, {{10, 10}, {90, 10}, {90, 90}}).transparency = 90;
    const auto pm = render(m.list, unit_view(), RasterOptions{});
    // Black at alpha 26 over white: 255 - 26 = 229.
    EXPECT_NEAR(at(*pm, 80, 70)[0], 229, 1);
}

TEST(RasterRender, PointsFillASquareUpAndLeftOfHalfAPixelDownAndRightOfOne) {
    ListMaker m;
    m.add(PrimKind::Dot, {{50.5, 49.5}});  // pixel centre (50.5, 50.5)
    RasterOptions o;
    o.anti_alias = false;
    const auto pm = render(m.list, unit_view(), o);
    ASSERT_TRUE(pm);
    // The square spans x 50..51.5 and y 50..51.5: pixel (50, 50) only.
    EXPECT_EQ(at(*pm, 50, 50)[0], 0);
    EXPECT_EQ(at(*pm, 49, 50)[0], 255);
    EXPECT_EQ(at(*pm, 50, 49)[0], 255);
}

TEST(RasterRender, AConstructionLineFromFarAwayCrossesTheWholeView) {
    ListMaker m;
    m.add(PrimKind::Infinite, {{1e7, 50.5}, {1, 0}});
    RasterOptions o;
    o.line_px = 2.0f;
    const auto pm = render(m.list, unit_view(), o);
    for (const std::uint32_t x : {0u, 50u, 99u}) EXPECT_LT(at(*pm, x, 49)[0], 128) << x;
    ListMaker ray;
    ray.add(PrimKind::Infinite, {{50, 50.5}, {1, 0}}).ray = true;
    const auto rp = render(ray.list, unit_view(), o);
    EXPECT_EQ(at(*rp, 20, 49)[0], 255) << "a ray starts at its origin";
    EXPECT_LT(at(*rp, 80, 49)[0], 128);
}

TEST(RasterRender, ShapesReachingFarOutsideTheViewStillDrawWhatIsInside) {
    struct Case {
        PrimKind kind;
        std::vector<Vec2> pts;
    };
    const double far = 1e9;
    const Case cases[] = {
        {PrimKind::Stroke, {{-far, -far}, {far, far}}},
        {PrimKind::Fill, {{-far, -far}, {far, far}, {far, -far}}},  // below the diagonal
    };
    for (const Case& c : cases) {
        ListMaker m;
        m.add(c.kind, c.pts).width = 1.0f;
        RasterOptions o;
        o.px_per_mm = 3.0f;
        const auto pm = render(m.list, unit_view(), o);
        ASSERT_TRUE(pm);
        EXPECT_LT(at(*pm, 50, 50)[0], 128) << int(c.kind) << ": on the diagonal";
        EXPECT_EQ(at(*pm, 10, 20)[0], 255) << int(c.kind) << ": above the diagonal";
        if (c.kind == PrimKind::Fill) {
            EXPECT_EQ(at(*pm, 80, 90)[0], 0) << "below the diagonal";
        }
    }
}

TEST(RasterRender, ImagesFollowTheirCornersAndClip) {
    auto raster = std::make_shared<doc::Raster>();
    raster->width = 2;
    raster->height = 2;
    raster->pixels.assign(16, 0);
    for (int i = 0; i < 4; ++i) raster->pixels[i * 4 + 3] = 255;  // opaque black
    auto with_clip = [&](std::vector<std::vector<Vec2>> clip, double x0 = 20, double y1 = 80, double step = 30) {
        ListMaker m;
        DImage img;
        img.raster = raster;
        img.origin = {x0, y1};
        img.u = {step, 0};   // one raster column is `step` units wide
        img.v = {0, -step};  // one raster row is `step` units high, downwards
        img.clip = std::move(clip);
        m.list.images.push_back(img);
        const double x1 = x0 + 2 * step, y0 = y1 - 2 * step;
        m.add(PrimKind::Picture, {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}).image = 0;
        return *render(m.list, unit_view(), RasterOptions{});
    };
    const Pixmap whole = with_clip({});
    EXPECT_EQ(at(whole, 50, 50)[0], 0);
    EXPECT_EQ(at(whole, 10, 50)[0], 255);
    const Pixmap clipped = with_clip({{{20, 20}, {50, 20}, {50, 80}, {20, 80}}});
    EXPECT_EQ(at(clipped, 30, 50)[0], 0);
    EXPECT_EQ(at(clipped, 70, 50)[0], 255);
    const Pixmap degenerate = with_clip({{{20, 20}, {20, 20}, {20, 20}}});
    EXPECT_EQ(at(degenerate, 30, 50)[0], 255) << "a clip that is not a path draws nothing";
    const Pixmap huge = with_clip({}, -1e9, 1e9, 1e9);
    EXPECT_EQ(at(huge, 50, 50)[0], 0) << "an image seen from very close covers the view";
    EXPECT_EQ(at(huge, 1, 98)[0], 0);
}

TEST(RasterPng, EncodingUnpremultipliesAndRepeatsItsBytes) {
    Pixmap pm{2, 1, {64, 0, 0, 128, 0, 0, 0, 0}};
    const auto png = encode_png(pm);
    ASSERT_TRUE(png);
    const auto back = ostrel::image_codecs::png::decode_rgba(
        {reinterpret_cast<const std::uint8_t*>(png->data()), png->size()});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, (std::vector<std::uint8_t>{128, 0, 0, 128, 0, 0, 0, 0}));
    EXPECT_FALSE(encode_png(Pixmap{}).has_value());

    ListMaker m;
    m.add(PrimKind::Stroke, {{5, 5}, {95, 60}, {30, 90}}, {10, 120, 200}).width = 0.7f;
    m.add(PrimKind::Fill, {{10, 10}, {60, 20}, {40, 70}}, {250, 0, 0}).transparency = 40;
    RasterOptions o;
    o.px_per_mm = 4.0f;
    EXPECT_EQ(render_png(m.list, unit_view(), o), render_png(m.list, unit_view(), o));
}

TEST(RasterPng, BlankingOutsideRoundsAndClampsTheRectangle) {
    Pixmap pm{20, 4, std::vector<std::uint8_t>(20 * 4 * 4, 0)};
    blank_outside_pixels(pm, -3.7, 1.0, 10.5, 3.0);
    EXPECT_EQ(at(pm, 0, 1)[0], 0) << "nothing blanked on the left";
    EXPECT_EQ(at(pm, 10, 1)[0], 0) << "column 10 kept";
    EXPECT_EQ(at(pm, 11, 1)[0], 255);
    EXPECT_EQ(at(pm, 5, 0)[3], 255) << "row 0 is outside";
    EXPECT_EQ(at(pm, 5, 3)[0], 255) << "row 3 is outside";
}

}  // namespace
}  // namespace quorvane::render::raster
