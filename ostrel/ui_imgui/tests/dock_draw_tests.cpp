// Drawing the dock without a display: what a frame records, and the layout that
// scripted pointer gestures leave behind.

#include <gtest/gtest.h>

#include "dock_fixture.hpp"
#include "ostrel/ui/docking/action_json.hpp"

namespace ostrel::ui::testing {
namespace {

using docking::Edges;
using P2 = std::array<float, 2>;

std::string text_of(const Lay& l) { return write_layout(l).dump(); }

// The rectangles the demo layout draws; checked once here so the gesture tables below
// can name points inside them.
TEST(DockDraw, DemoLayoutGeometry) {
    Frames f;
    DockScene scene(demo_layout());
    TempMemory memory;
    auto perms = [](const Pan& p) { return app_permissions(p); };
    const auto view = frame_view<Pan>(scene.ws.layout, std::nullopt, PanelFilter<Pan>{}, perms, true);
    std::vector<docking::DrawnGroup<Pan>> groups;
    f.run([&] {
        docking::Renderer<Pan> r(scene.ws.layout, view, scene.style, scene.content, 1, memory);
        r.area = {0, 0, WIDTH, HEIGHT};
        ImGui::Begin("host");
        BoolPath path;
        r.node(*view.layout().root, r.area, path, *view.layout().root, r.area);
        ImGui::End();
        r.floating_windows();
        groups = r.groups;
        EXPECT_TRUE(r.actions.empty());
        EXPECT_EQ(r.dividers.size(), 2U);  // none beside the edge dock
    });
    ASSERT_EQ(groups.size(), 6U);
    // The dock takes its two columns (180 and the iconic 36) and the gap.
    EXPECT_EQ(groups[0].rect[0], 220.0F);
    EXPECT_FALSE(groups[0].strip);  // the pinned canvas has no header
    EXPECT_FALSE(groups[0].joinable);
    EXPECT_EQ(groups[1].tabs.size(), 2U);
    EXPECT_FALSE(groups[3].splittable);  // an edge-dock group
    EXPECT_EQ(groups[3].rect, (Edges{0, 14, 180, 285}));
    EXPECT_EQ(groups[5].rect, (Edges{420, 108, 640, 260}));  // the floating window's body
}

struct DragCase {
    const char* name;
    P2 from;
    P2 to;
    Action<Pan> expected;
};

// Dragging the Tools tab out of the edge dock to each kind of drop target.
TEST(DockDraw, TabDragToEachTarget) {
    const P2 tools{30, 27};
    const std::vector<DragCase> cases{
        {"centre", tools, {780, 200}, action::Move<Pan>{T, R, placement::Split{Zone::Center}}},
        {"left", tools, {668, 200}, action::Move<Pan>{T, R, placement::Split{Zone::Left}}},
        {"right", tools, {885, 200}, action::Move<Pan>{T, R, placement::Split{Zone::Right}}},
        {"top", tools, {780, 32}, action::Move<Pan>{T, R, placement::Split{Zone::Top}}},
        {"bottom", tools, {780, 385}, action::Move<Pan>{T, R, placement::Split{Zone::Bottom}}},
        {"strip", tools, {670, 13}, action::Move<Pan>{T, R, placement::Tab<Pan>{R}}},
        {"edge, right", tools, {897, 200}, action::Move<Pan>{T, Q, placement::Edge{Zone::Right}}},
        {"edge", tools, {560, 558}, action::Move<Pan>{T, Q, placement::Edge{Zone::Bottom}}},
        {"dock", {700, 13}, {90, 291}, action::Move<Pan>{R, L, placement::Group{false, std::nullopt}}},
    };
    for (const auto& c : cases) {
        Frames f;
        DockScene scene(demo_layout());
        Lay expected = scene.ws.layout;
        ASSERT_TRUE(expected.apply(c.expected)) << c.name;
        scene.frame(f);
        scene.drag(f, c.from, c.to);
        EXPECT_EQ(text_of(scene.ws.layout), text_of(expected)) << c.name;
        ASSERT_EQ(scene.applied.size(), 1U) << c.name;
        EXPECT_EQ(write_action(scene.applied.front()), write_action(c.expected)) << c.name;
        EXPECT_FALSE(scene.area.dragging()) << c.name;
    }
}

TEST(DockDraw, TabDroppedOnTheCanvasFloats) {
    Frames f;
    DockScene scene(demo_layout());
    scene.frame(f);
    scene.drag(f, {30, 27}, {400, 200});
    ASSERT_EQ(scene.applied.size(), 1U);
    const auto* fl = std::get_if<action::Float<Pan>>(&scene.applied.front());
    ASSERT_TRUE(fl);
    EXPECT_EQ(fl->panel, T);
    // The pointer keeps its grip on the new window's tab: the grab point moves along.
    EXPECT_LE(fl->rect[0], 400.0F);
    EXPECT_LE(fl->rect[1], 200.0F);
    ASSERT_EQ(scene.ws.layout.floating.size(), 2U);
    EXPECT_EQ(tree_panels(scene.ws.layout.floating.back().root), std::vector<Pan>{T});
}

TEST(DockDraw, ReleasesThatMoveNothing) {
    struct Case {
        const char* name;
        P2 from;
        P2 to;
    };
    const std::vector<Case> cases{
        {"back on its own strip place", {700, 13}, {690, 13}},
        {"onto a floating window's title bar", {700, 13}, {500, 98}},
        {"the pinned canvas body", {400, 200}, {780, 200}},
    };
    for (const auto& c : cases) {
        Frames f;
        DockScene scene(demo_layout());
        const Lay before = scene.ws.layout;
        scene.frame(f);
        scene.drag(f, c.from, c.to);
        EXPECT_EQ(text_of(scene.ws.layout), text_of(before)) << c.name;
    }
}

TEST(DockDraw, EscapeCancelsATabDrag) {
    Frames f;
    DockScene scene(demo_layout());
    const Lay before = scene.ws.layout;
    scene.frame(f);
    scene.hold(f, {30, 27}, {780, 200});
    EXPECT_TRUE(scene.area.dragging());
    f.escape(true);
    scene.frame(f);
    f.escape(false);
    EXPECT_FALSE(scene.area.dragging());
    f.pointer(780, 200, false);
    scene.frame(f);
    EXPECT_EQ(text_of(scene.ws.layout), text_of(before));
}

TEST(DockDraw, DividerAndWindowGestures) {
    // The divider between the canvas and [Props, Blocks] moves 40 points left.
    {
        Frames f;
        DockScene scene(demo_layout());
        scene.frame(f);
        scene.drag(f, {661, 200}, {621, 200}, 4);
        ASSERT_FALSE(scene.applied.empty());
        for (const auto& a : scene.applied) EXPECT_TRUE(std::holds_alternative<action::ResizeSplit>(a));
        const auto& s = scene.ws.layout.root->split()->second->split()->first->split()->size;
        EXPECT_NEAR(s.value, (659.4F - 220.0F - 40.0F) / (900.0F - 220.0F - 4.0F), 0.002F);
    }
    // The floating window follows its title bar and stays a window.
    {
        Frames f;
        DockScene scene(demo_layout());
        scene.frame(f);
        scene.drag(f, {500, 98}, {450, 140}, 4);
        ASSERT_EQ(scene.ws.layout.floating.size(), 1U);
        EXPECT_EQ(scene.ws.layout.floating[0].rect, (Rect{370, 132, 220, 170}));
        for (const auto& a : scene.applied) EXPECT_TRUE(std::holds_alternative<action::MoveFloating<Pan>>(a));
    }
    // Its close button closes it.
    {
        Frames f;
        DockScene scene(demo_layout());
        scene.frame(f);
        scene.drag(f, {633, 98}, {633, 98}, 1);
        EXPECT_TRUE(scene.ws.layout.floating.empty());
        EXPECT_FALSE(scene.ws.layout.contains(B));
    }
}

}  // namespace
}  // namespace ostrel::ui::testing

namespace ostrel::ui::testing {
namespace {

TEST(DockDraw, TabClicks) {
    struct Case {
        const char* name;
        P2 at;
        int clicks;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"click an inactive tab", {85, 27}, 1, {R"({"Activate":{"panel":"quickCalc"}})"}},
        // A double click on an edge group's tab minimizes the group (the toolkit reports
        // the double click on the second press, the click on its release).
        {"double click in an edge group", {30, 27}, 2,
         {R"({"Activate":{"panel":"toolSets"}})", R"({"SetMinimized":{"minimized":true,"panel":"toolSets"}})",
          R"({"Activate":{"panel":"toolSets"}})"}},
        // In the main tree it only activates.
        {"double click in the tree", {700, 13}, 2,
         {R"({"Activate":{"panel":"properties"}})", R"({"Activate":{"panel":"properties"}})"}},
    };
    for (const auto& c : cases) {
        Frames f;
        DockScene scene(demo_layout());
        scene.frame(f);
        for (int i = 0; i < c.clicks; ++i) {
            f.pointer(c.at[0], c.at[1], false);
            scene.frame(f);
            f.pointer(c.at[0], c.at[1], true);
            scene.frame(f);
        }
        f.pointer(c.at[0], c.at[1], false);
        scene.frame(f);
        std::vector<std::string> got;
        for (const auto& a : scene.applied) got.push_back(write_action(a).dump());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(DockDraw, FocusLossCancelsADrag) {
    Frames f;
    DockScene scene(demo_layout());
    const Lay before = scene.ws.layout;
    scene.frame(f);
    scene.hold(f, {30, 27}, {780, 200});
    ASSERT_TRUE(scene.area.dragging());
    scene.focused = false;
    scene.frame(f);
    EXPECT_FALSE(scene.area.dragging());
    f.pointer(780, 200, false);
    scene.frame(f);
    EXPECT_EQ(text_of(scene.ws.layout), text_of(before));
}

}  // namespace
}  // namespace ostrel::ui::testing

namespace ostrel::ui::testing {
namespace {

Lay stack_layout() {
    return layout(hsplit(tabs({C}), stack({{L, true, std::nullopt}, {R, true, std::nullopt}, {K, true, std::nullopt}})));
}

TEST(DockDraw, StackRowsAndDockGroupsResize) {
    // Between the first two stack entries (each 186.7 high, boundary at 186.7).
    {
        Frames f;
        DockScene scene(stack_layout());
        scene.frame(f);
        scene.drag(f, {600, 186.5F}, {600, 216.5F}, 3);
        ASSERT_FALSE(scene.applied.empty());
        const auto& entries = scene.ws.layout.root->split()->second->stack()->entries;
        ASSERT_TRUE(entries[0].height && entries[1].height);
        EXPECT_GT(*entries[0].height, *entries[1].height);
        for (const auto& a : scene.applied) EXPECT_TRUE(std::holds_alternative<action::ResizeStack<Pan>>(a));
    }
    // Between the two groups of the edge-dock column.
    {
        Frames f;
        DockScene scene(demo_layout());
        scene.frame(f);
        scene.drag(f, {90, 287}, {90, 247}, 3);
        const auto& groups = scene.ws.layout.root->split()->first->dock()->columns[0].groups;
        ASSERT_TRUE(groups[0].height && groups[1].height);
        EXPECT_NEAR(*groups[0].height, 231.0F, 1.0F);
        EXPECT_NEAR(*groups[1].height, 311.0F, 1.0F);
    }
}

TEST(DockDraw, StackEntryCollapses) {
    Frames f;
    DockScene scene(stack_layout());
    scene.frame(f);
    scene.drag(f, {891, 13}, {891, 13}, 1);
    ASSERT_EQ(scene.applied.size(), 1U);
    EXPECT_EQ(write_action(scene.applied.front()).dump(), R"({"SetStackOpen":{"open":false,"panel":"layers"}})");
    EXPECT_FALSE(scene.ws.layout.root->split()->second->stack()->entries[0].open);
}

}  // namespace
}  // namespace ostrel::ui::testing

namespace ostrel::ui::testing {
namespace {

TEST(DockDraw, IconOpensAndClosesItsFlyout) {
    Frames f;
    DockScene scene(demo_layout());
    const Id key = derive_id(scene.area.base(), "flyout");
    scene.frame(f);
    scene.drag(f, {198, 28}, {198, 28}, 1);
    EXPECT_EQ(scene.area.memory.get<Pan>(key), X);
    EXPECT_TRUE(scene.applied.empty());
    // The flyout shows the column's group beside it; its tab works like any other.
    scene.drag(f, {240, 27}, {240, 27}, 1);
    EXPECT_EQ(scene.area.memory.get<Pan>(key), X);
    ASSERT_EQ(scene.applied.size(), 1U);
    EXPECT_EQ(write_action(scene.applied.front()).dump(), R"({"Activate":{"panel":"externalReferences"}})");
    // A press elsewhere closes it.
    scene.drag(f, {780, 200}, {780, 200}, 1);
    EXPECT_EQ(scene.area.memory.get<Pan>(key), std::nullopt);
}

}  // namespace
}  // namespace ostrel::ui::testing

namespace ostrel::ui::testing {
namespace {

TEST(DockDraw, MenuTargetsAndFloat) {
    // Three other groups, one holding two panels: a tab may go to four panels' groups,
    // its group to three, one per group.
    {
        Frames f;
        DockScene scene(layout(hsplit(tabs({T}), hsplit(tabs({Q, L}), hsplit(tabs({R}), tabs({K}))))));
        TempMemory memory;
        auto perms = [](const Pan& p) { return app_permissions(p); };
        const auto view = frame_view<Pan>(scene.ws.layout, std::nullopt, PanelFilter<Pan>{}, perms, true);
        docking::Renderer<Pan> r(scene.ws.layout, view, scene.style, scene.content, 1, memory);
        EXPECT_EQ(scene.ws.layout.move_targets(T, perms), (std::vector<Pan>{Q, L, R, K}));
        EXPECT_EQ(r.group_targets({T}), (std::vector<Pan>{Q, R, K}));
        EXPECT_EQ(r.group_targets({Q, L}), (std::vector<Pan>{T, R, K}));
    }
    // A secondary click on a tab opens its menu; its first entry floats the panel beside
    // where it was, as large as its group up to 320 points, inside the dock area.
    {
        Frames f;
        DockScene scene(demo_layout());
        scene.frame(f);
        f.pointer(700, 13, false);
        scene.frame(f);
        ImGui::GetIO().MouseDown[1] = true;
        scene.frame(f);
        ImGui::GetIO().MouseDown[1] = false;
        scene.frame(f);
        scene.drag(f, {720, 27}, {720, 27}, 1);
        ASSERT_EQ(scene.applied.size(), 1U);
        const auto* fl = std::get_if<action::Float<Pan>>(&scene.applied.front());
        ASSERT_TRUE(fl);
        EXPECT_EQ(fl->panel, R);
        EXPECT_NEAR(fl->rect[0], 900.0F - 236.6F, 0.01F);  // kept inside the area
        EXPECT_EQ(fl->rect[1], 24.0F);
        EXPECT_NEAR(fl->rect[2], 236.6F, 0.01F);
        EXPECT_EQ(fl->rect[3], 320.0F);
    }
}

}  // namespace
}  // namespace ostrel::ui::testing

namespace ostrel::ui::testing {
namespace {

// Each frame leaves the layout and the rectangles of the dock's interaction areas in the
// frame memory, for automation to find what to press.
TEST(DockDraw, HitRecordsNameTheDrawnAreas) {
    Frames f;
    DockScene scene(demo_layout());
    scene.frame(f);
    const auto rec = scene.area.memory.get<hits::Record<Pan>>(hits::key(scene.area.base()));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->first, scene.ws.layout);
    auto rect_of = [&](std::string_view literal, Pan p) -> std::optional<docking::Edges> {
        const Id id = derive_id(derive_id(scene.area.base(), literal), std::hash<Pan>{}(p));
        for (const auto& [i, r] : rec->second)
            if (i == id) return r;
        return std::nullopt;
    };
    EXPECT_EQ(rect_of("tab", T), (docking::Edges{0, 14, 59, 40}));
    EXPECT_TRUE(rect_of("tab", B));          // inside the floating window
    EXPECT_TRUE(rect_of("move-group", B));   // its title bar
    EXPECT_TRUE(rect_of("icon", X));         // the iconic column
    EXPECT_FALSE(rect_of("tab", C));         // the canvas has no tab
}

}  // namespace
}  // namespace ostrel::ui::testing

namespace ostrel::ui::testing {
namespace {

// Whole units dragged by their handles: a tab group by its drag bar, a floating window
// by its title bar, an edge-dock column by its bar.
TEST(DockDraw, UnitDragsDockOrFloat) {
    const std::vector<DragCase> cases{
        {"group beside a group", {860, 13}, {240, 480},
         action::MoveGroup<Pan>{R, target::At<Pan>{O, placement::Split{Zone::Left}}}},
        // The window follows the pointer by its title bar, so the pointer never lies on
        // the window's own group.
        {"window into a group", {470, 98}, {780, 200},
         action::MoveWindow<Pan>{B, target::At<Pan>{R, placement::Split{Zone::Center}}}},
    };
    for (const auto& c : cases) {
        Frames f;
        DockScene scene(demo_layout());
        Lay expected = scene.ws.layout;
        ASSERT_TRUE(expected.apply(c.expected)) << c.name;
        scene.frame(f);
        scene.drag(f, c.from, c.to);
        EXPECT_EQ(text_of(scene.ws.layout), text_of(expected)) << c.name;
        ASSERT_FALSE(scene.applied.empty()) << c.name;
        EXPECT_EQ(write_action(scene.applied.back()), write_action(c.expected)) << c.name;
        EXPECT_FALSE(scene.area.dragging()) << c.name;
    }
    // A column dropped on the pinned canvas, which takes nothing, floats.
    Frames f;
    DockScene scene(demo_layout());
    scene.frame(f);
    scene.drag(f, {60, 7}, {400, 300});
    ASSERT_EQ(scene.applied.size(), 1U);
    const auto* mc = std::get_if<action::MoveColumn<Pan>>(&scene.applied.front());
    ASSERT_TRUE(mc);
    EXPECT_TRUE(std::holds_alternative<target::Float>(mc->to));
    EXPECT_EQ(scene.ws.layout.floating.size(), 2U);
}

}  // namespace
}  // namespace ostrel::ui::testing
