// Drop targets: which zone of a group a pointer is in, what a release there proposes,
// and the preview shapes.

#include <gtest/gtest.h>

#include <limits>

#include "ostrel/ui/docking/targets.hpp"
#include "test_panel.hpp"

namespace ostrel::ui::testing {
namespace {

using docking::Zone;
using namespace docking::targets;

TEST(DropZones, FixedDepthZones) {
    const Edges r{0, 0, 100, 200};
    struct Case {
        Pt p;
        float band;
        float depth;
        std::optional<Zone> zone;
    };
    const std::vector<Case> cases{
        {{10, 100}, 0, 40, Zone::Left},     // depth 40 is cut to a quarter of 100: 25
        {{30, 100}, 0, 40, Zone::Center},   // 30 > 25
        {{90, 100}, 0, 40, Zone::Right},
        {{50, 5}, 0, 40, Zone::Top},
        {{50, 195}, 0, 40, Zone::Bottom},
        {{50, 5}, 20, 40, Zone::Center},    // inside the top band
        {{50, 25}, 20, 40, Zone::Top},      // just below it
        {{100, 100}, 0, 40, Zone::Right},   // on the right edge is inside
        {{101, 100}, 0, 40, std::nullopt},  // outside
        {{50, 100}, 0, 0, Zone::Center},    // no depth
        {{50, 100}, -1, 40, std::nullopt},  // bad band
    };
    for (const auto& c : cases) EXPECT_EQ(drop_zone(r, c.band, c.depth, c.p), c.zone) << c.p[0] << "," << c.p[1];
    EXPECT_EQ(drop_zone({0, 0, 0, 10}, 0, 10, {0, 5}), std::nullopt);
    EXPECT_EQ(drop_zone(r, 0, 10, {std::nanf(""), 5}), std::nullopt);
}

TEST(DropZones, ProportionalZones) {
    const Edges r{0, 0, 100, 100};
    const Sides none{false, false, false, false};
    const Sides left_only{true, false, false, false};
    // A fraction above one half is capped at it.
    EXPECT_EQ(body_zone_on(r, true, none, 0, 0.8F, {45, 50}), Zone::Left);
    EXPECT_EQ(body_zone_on(r, true, none, 0, 0.8F, {50, 49}), Zone::Top);
    EXPECT_EQ(body_zone_on(r, true, none, 0, 0.25F, {40, 50}), Zone::Center);
    // A group that cannot be joined has no middle: the nearest enabled side, however far.
    EXPECT_EQ(body_zone_on(r, false, left_only, 0, 0.25F, {90, 50}), Zone::Left);
    EXPECT_EQ(body_zone_on(r, false, none, 0, 0.25F, {90, 50}), std::nullopt);
    EXPECT_EQ(body_zone_on(r, true, none, 0, 0.0F, {1, 50}), Zone::Center);
}

TEST(DropZones, PreviewRectanglesAndShapes) {
    const Edges r{0, 0, 100, 60};
    EXPECT_EQ(zone_rect(r, Zone::Left), (Edges{0, 0, 50, 60}));
    EXPECT_EQ(zone_rect(r, Zone::Bottom), (Edges{0, 30, 100, 60}));
    EXPECT_EQ(zone_rect(r, Zone::Center), r);
    EXPECT_EQ(edge_line(r, Zone::Right, 4), (Edges{96, 0, 100, 60}));
    EXPECT_EQ(edge_line(r, Zone::Top, 0.2F), (Edges{0, 0, 100, 1}));  // at least one point
    EXPECT_EQ(edge_line(r, Zone::Center, 4), std::nullopt);
    // Below a band of 20 the body is 40 high: the inset is cut to 10.
    auto left = zone_shape(r, Zone::Left, 20, 40);
    ASSERT_TRUE(left);
    EXPECT_EQ((*left)[0], (Pt{0, 20}));
    EXPECT_EQ((*left)[1], (Pt{10, 30}));
    EXPECT_EQ((*left)[2], (Pt{10, 50}));
    EXPECT_EQ((*left)[3], (Pt{0, 60}));
    EXPECT_EQ(zone_shape(r, Zone::Left, 0, 0), std::nullopt);
    EXPECT_TRUE(zone_shape(r, Zone::Center, 0, 0));
}

DropTarget<Pan> strip_target(std::vector<Pan> ps, float x0, bool mirrored = false) {
    DropTarget<Pan> t;
    t.rect = {x0, 0, x0 + 300, 200};
    t.strip = Edges{x0, 0, x0 + 300, 26};
    t.mirrored = mirrored;
    t.panel = ps.front();
    float x = mirrored ? x0 + 300 : x0;
    for (auto p : ps) {
        t.tabs.emplace_back(p, mirrored ? Edges{x - 60, 0, x, 26} : Edges{x, 0, x + 60, 26});
        x += mirrored ? -60 : 60;
    }
    return t;
}

const ZoneSettings ZONES{true, 1.0F / 3.0F, 4.0F};
const Sides ALL{true, true, true, true};

TEST(DropResolve, TabStripInsertion) {
    const std::vector<DropTarget<Pan>> ts{strip_target({T, Q, L}, 0)};
    // Left half of the tab to its right: put back where it is.
    auto same = resolve_drop_on(T, ts, ZONES, ALL, {70, 10});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->kind, Proposal<Pan>::Insert);
    EXPECT_TRUE(same->unchanged);
    EXPECT_EQ(same->anchor, Q);  // the group's panel is the dragged one
    // Right half of it: one place to the right.
    auto moved = resolve_drop_on(T, ts, ZONES, ALL, {100, 10});
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->unchanged);
    EXPECT_EQ(std::get<docking::placement::Tab<Pan>>(moved->placement).before, L);
    // Past the last tab: at the end, a 2-point line at its right edge.
    auto end = resolve_drop_on(R, ts, ZONES, ALL, {250, 10});
    ASSERT_TRUE(end);
    EXPECT_EQ(std::get<docking::placement::Tab<Pan>>(end->placement).before, std::nullopt);
    EXPECT_EQ(end->line, (Edges{179, 0, 181, 26}));
    // Mirrored: the end line at the leftmost tab's left edge.
    auto mirrored = resolve_drop_on(R, {strip_target({T, Q}, 0, true)}, ZONES, ALL, {20, 10});
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->line, (Edges{179, 0, 181, 26}));
}

TEST(DropResolve, SidesMiddleAndOverlap) {
    std::vector<DropTarget<Pan>> ts{strip_target({T}, 0)};
    auto side = resolve_drop_on(R, ts, ZONES, ALL, {5, 120});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->placement, (docking::Placement<Pan>(docking::placement::Split{Zone::Left})));
    EXPECT_EQ(side->rect, (Edges{0, 0, 4, 200}));
    auto middle = resolve_drop_on(R, ts, ZONES, ALL, {150, 120});
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->placement, (docking::Placement<Pan>(docking::placement::Split{Zone::Center})));
    // Its own lone group: no side and no middle, only "back where it was".
    EXPECT_EQ(resolve_drop_on(T, ts, ZONES, ALL, {5, 120}), std::nullopt);
    auto own = resolve_drop_on(T, ts, ZONES, ALL, {150, 120});
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->unchanged);
    // A later target drawn on top decides alone, even when it offers nothing there.
    DropTarget<Pan> top = strip_target({L}, 100);
    top.joinable = false;
    top.splittable = false;
    ts.push_back(top);
    EXPECT_EQ(resolve_drop_on(R, ts, ZONES, ALL, {150, 120}), std::nullopt);
}

TEST(DropResolve, DockPlacesSmallerKindWins) {
    std::vector<DockDrop<Pan>> places(2);
    places[0].area = {0, 0, 100, 100};
    places[0].kind = 2;
    places[1].area = {0, 0, 50, 50};
    places[1].kind = 1;
    EXPECT_EQ(resolve_dock(places, {10, 10})->kind, 1);
    EXPECT_EQ(resolve_dock(places, {80, 80})->kind, 2);
    EXPECT_EQ(resolve_dock(places, {180, 80}), std::nullopt);
}

}  // namespace
}  // namespace ostrel::ui::testing

#include "ostrel/ui/docking/drag.hpp"

namespace ostrel::ui::testing {
namespace {

TEST(DragRecords, StartLatchAndCancel) {
    namespace drag = docking::drag;
    TempMemory m;
    const Id base = 42;
    EXPECT_FALSE(drag::begin_drag(m, base, T, {0, 0, 0, 10}, Pt{1, 1}));  // no width
    EXPECT_FALSE(drag::begin_drag(m, base, T, {0, 0, 10, 10}, std::nullopt));
    EXPECT_FALSE(drag::is_dragging<Pan>(m, base));
    // The grab point is the start relative to the source, kept inside it.
    ASSERT_TRUE(drag::begin_drag(m, base, T, {100, 50, 300, 250}, Pt{110, 55}));
    EXPECT_EQ(m.get<drag::Drag<Pan>>(drag::drag_key(base))->grab, (Pt{10, 5}));
    ASSERT_TRUE(drag::begin_drag(m, base, T, {100, 50, 300, 250}, Pt{90, 400}));
    EXPECT_EQ(m.get<drag::Drag<Pan>>(drag::drag_key(base))->grab, (Pt{0, 200}));
    drag::latch_undock<Pan>(m, base);
    EXPECT_TRUE(m.get<drag::Drag<Pan>>(drag::drag_key(base))->latched);
    m.insert(drag::group_key(base), drag::GroupDrag<Pan>{{L}, {}, {}, {}, drag::GroupDrag<Pan>::Group, L});
    m.insert(drag::owned_key(base), std::vector<Id>{7, 8});
    EXPECT_TRUE(drag::is_dragging<Pan>(m, base));
    EXPECT_EQ(drag::cancel_drag<Pan>(m, base), (std::vector<Id>{7, 8}));
    EXPECT_FALSE(drag::is_dragging<Pan>(m, base));
    EXPECT_TRUE(drag::cancel_drag<Pan>(m, base).empty());  // safe with nothing stored
}

}  // namespace
}  // namespace ostrel::ui::testing
