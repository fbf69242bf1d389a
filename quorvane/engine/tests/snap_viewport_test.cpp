#include "quorvane/engine/snap/viewport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "quorvane/engine/snap/osmode.hpp"

namespace quorvane::engine::snap::viewport {
namespace {

constexpr double PI = std::numbers::pi;

// A 20 × 10 frame centred at (50, 50) showing model space around (100, 0) at
// half scale, unless changed.
doc::Viewport frame(double twist = 0) {
    doc::Viewport vp;
    vp.center = {50, 50, 0};
    vp.width = 20;
    vp.height = 10;
    vp.view_center = {100, 0};
    vp.view_height = 20;
    vp.id = 2;
    vp.twist = twist;
    return vp;
}

void expect_near(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST(SnapViewports, ProjectionMapsBothWays) {
    const doc::Viewport vp = frame(PI / 2);
    const auto p = Projection::make(doc::Handle{7}, vp);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->scale, 0.5);
    // Ten units right of the view centre show five units above the frame's centre.
    expect_near(p->to_sheet({110, 0}), {50, 55});
    expect_near(p->to_model({50, 55}), {110, 0});
    expect_near(p->model.min, {90, -20});
    expect_near(p->model.max, {110, 20});
}

TEST(SnapViewports, UnusableViewportsHaveNoProjection) {
    const auto bad = [](auto change) {
        doc::Viewport vp = frame();
        change(vp);
        return !Projection::make(doc::Handle{1}, vp).has_value();
    };
    EXPECT_TRUE(bad([](doc::Viewport& v) { v.id = 1; }));
    EXPECT_TRUE(bad([](doc::Viewport& v) { v.view_height = 0; }));
    EXPECT_TRUE(bad([](doc::Viewport& v) { v.width = -1; }));
    EXPECT_TRUE(bad([](doc::Viewport& v) { v.height = INFINITY; }));
    EXPECT_TRUE(bad([](doc::Viewport& v) { v.view_center = {NAN, 0}; }));
    EXPECT_TRUE(bad([](doc::Viewport& v) { v.view_height = 1e-320; }));  // 1/s is not finite
    EXPECT_FALSE(bad([](doc::Viewport& v) { v.twist = NAN; }));          // counts as 0
}

TEST(SnapViewports, HitsComeBackOnTheSheetInsideTheFrameOnly) {
    const doc::Viewport vp = frame();
    const auto p = Projection::make(doc::Handle{7}, vp);
    ASSERT_TRUE(p);
    const SnapHit end{{104, 2}, osmode::ENDPOINT, label_of(osmode::ENDPOINT), std::nullopt, std::nullopt};
    const auto on_sheet = p->hit(end);
    ASSERT_TRUE(on_sheet);
    expect_near(on_sheet->point, {52, 51});
    EXPECT_EQ(on_sheet->viewport, (ViewportPoint{{104, 2}, doc::Handle{7}, 0.5}));
    EXPECT_TRUE(p->hit(SnapHit{{120, 0}, osmode::ENDPOINT, "Endpoint", {}, {}}));  // on the frame's edge
    EXPECT_FALSE(p->hit(SnapHit{{121, 0}, osmode::ENDPOINT, "Endpoint", {}, {}}));

    SnapHit deferred{{100, 4}, osmode::TANGENT, "Deferred Tangent", DeferredSnap{SnapCurve{SnapCurve::Arc{{100, 0}, 4, 0, PI}}, {100, 4}, osmode::TANGENT}, {}};
    const doc::Viewport turned = frame(PI / 2);
    const auto q = Projection::make(doc::Handle{8}, turned);
    const auto mapped = q->hit(deferred);
    ASSERT_TRUE(mapped && mapped->deferred);
    const auto& arc = std::get<SnapCurve::Arc>(mapped->deferred->curve.shape);
    expect_near(arc.center, {50, 50});
    EXPECT_EQ(arc.radius, 2);
    EXPECT_NEAR(arc.start, PI / 2, 1e-12);
    EXPECT_NEAR(arc.end, 3 * PI / 2, 1e-12);
    expect_near(mapped->deferred->pick, mapped->point);
    deferred.deferred->curve = SnapCurve{SnapCurve::Circle{{100, 0}, 0}};
    EXPECT_FALSE(q->hit(deferred));  // a radius of 0 does not survive
}

TEST(SnapViewports, NearListsTheUsableFramesAroundTheCursor) {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.push_back(doc::Layout::make("Sheet", 1));
    d.ensure_layer("Frozen");
    d.layer_mut("Frozen")->frozen = true;
    d.ensure_layer("Off");
    d.layer_mut("Off")->on = false;
    const doc::Space sheet = doc::Space::paper("Sheet");
    auto add = [&](doc::Viewport vp, std::string layer) {
        doc::Common c;
        c.layer = std::move(layer);
        return *d.add(sheet, c, doc::EntityKind(doc::Boxed<doc::Viewport>(vp)));
    };
    doc::Viewport own = frame();
    own.id = 1;
    add(own, "0");
    add(frame(), "frozen");  // any letter case
    const doc::Handle off = add(frame(), "Off");
    doc::Viewport far = frame();
    far.center = {500, 500, 0};
    add(far, "0");

    const auto found = near(d, sheet, {61, 50}, 1);  // touches the right edge at x = 60
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].handle, off);
    EXPECT_TRUE(near(d, doc::Space::model(), {50, 50}, 1).empty());
    EXPECT_TRUE(near(d, doc::Space::paper("sheet"), {50, 50}, 1).empty());
    EXPECT_TRUE(near(d, sheet, {NAN, 50}, 1).empty());

    // Only the first 256 viewports are looked at.
    doc::Drawing many = doc::Drawing::bare();
    many.layouts.push_back(doc::Layout::make("Sheet", 1));
    for (int i = 0; i < 300; ++i) {
        doc::Viewport vp = frame();
        vp.center = {i < 256 ? 1000.0 : 50.0, 50, 0};
        (void)many.add(sheet, doc::Common{}, doc::EntityKind(doc::Boxed<doc::Viewport>(vp)));
    }
    EXPECT_TRUE(near(many, sheet, {50, 50}, 1).empty());
}

}  // namespace
}  // namespace quorvane::engine::snap::viewport
