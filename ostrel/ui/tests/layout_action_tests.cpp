// Layout actions: what each one changes, what it refuses, and that a refusal changes
// nothing.

#include <limits>

#include <gtest/gtest.h>

#include "layout_builders.hpp"

namespace ostrel::ui::testing {
namespace {

using A = Action<Pan>;

Lay three_columns() {
    return layout(hsplit(tabs({L, R, X}, 1), tabs({C})));
}

TEST(LayoutActions, MoveOntoItself) {
    Lay l = three_columns();
    EXPECT_EQ(l.apply(action::Move<Pan>{L, L, placement::Split{Zone::Left}}).error(), LayoutError::UnsupportedPlacement);
    // Before itself within its own tab set: nothing to do.
    Lay before = l;
    EXPECT_TRUE(l.apply(action::Move<Pan>{L, R, placement::Tab<Pan>{L}}));
    EXPECT_TRUE(identical(l, before));
    EXPECT_EQ(l.apply(action::Move<Pan>{L, C, placement::Tab<Pan>{L}}).error(), LayoutError::UnsupportedPlacement);
}

TEST(LayoutActions, ClosingTabsAndSplits) {
    struct Case {
        const char* name;
        Lay l;
        Pan closed;
        Lay want;
    };
    Lay no_root;
    Case cases[] = {
        {"only tab of first child", layout(hsplit(tabs({L}), tabs({R}))), L, layout(tabs({R}))},
        {"last panel of main tree", layout(tabs({L})), L, no_root},
        {"active middle of three", layout(tabs({L, R, X}, 1)), R, layout(tabs({L, X}, 1))},
        {"active last", layout(tabs({L, R, X}, 2)), X, layout(tabs({L, R}, 1))},
        {"before the active tab", layout(tabs({L, R, X}, 2)), L, layout(tabs({R, X}, 1))},
        {"stack entry", layout(stack({{L, true, {}}, {R, false, 4.0F}})), L, layout(stack({{R, false, 4.0F}}))},
        {"dock group", layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L}), grp({R})})}))), L,
         layout(hsplit(tabs({C}), dock(Side::End, {col({grp({R})})})))},
        {"last dock panel", layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L})})}))), L, layout(tabs({C}))},
    };
    for (auto& c : cases) {
        auto closed = c.l.apply(action::Close<Pan>{c.closed});
        ASSERT_TRUE(closed) << c.name;
        EXPECT_EQ(*closed, std::vector<Pan>{c.closed}) << c.name;
        EXPECT_TRUE(c.l == c.want) << c.name;
    }
}

TEST(LayoutActions, FloatKeepsTheWindowOfALonePanel) {
    Lay l = layout(tabs({C}), {window(77, tabs({L})), window(78, tabs({R}))});
    l.floating[0].minimized = true;
    ASSERT_TRUE(l.apply(action::Float<Pan>{L, {5, 5, 300, 200}}));
    ASSERT_EQ(l.floating.size(), 2U);
    EXPECT_EQ(l.floating[1].id, 77U);
    EXPECT_EQ(l.floating[1].rect, (Rect{5, 5, 300, 200}));
    EXPECT_FALSE(l.floating[1].minimized);
    EXPECT_FALSE(l.floating[1].native);

    EXPECT_EQ(l.apply(action::Float<Pan>{R, {0, 0, 0, 10}}).error(), LayoutError::BadGeometry);
}

TEST(LayoutActions, OpenAndActivate) {
    Lay l = three_columns();
    auto closed = l.apply(action::Open<Pan>{R, std::nullopt});
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->empty());
    EXPECT_EQ(l.root->split()->first->tabs()->active, 1U);

    // No main tree: the panel becomes it, even with floating windows around.
    Lay empty;
    empty.floating.push_back(window(1, tabs({X})));
    ASSERT_TRUE(empty.apply(action::Open<Pan>{L, std::nullopt}));
    EXPECT_EQ(*empty.root, tabs({L}));

    // A visible group of an End dock wins over earlier panels of the main tree.
    Lay docked = layout(hsplit(dock(Side::Start, {col({grp({T})})}),
                               hsplit(tabs({C}), dock(Side::End, {col({grp({R, X})})}))));
    ASSERT_TRUE(docked.apply(action::Open<Pan>{L, std::nullopt}));
    auto at = docked.place(L);
    ASSERT_TRUE(at && std::holds_alternative<place::Edge>(*at));
    EXPECT_EQ(docked.group(*at)->panels, (std::vector<Pan>{R, X, L}));

    // Without docks, a new panel goes at the right edge of the first candidate's area.
    Lay plain = layout(tabs({C}));
    ASSERT_TRUE(plain.apply_with_permissions(action::Open<Pan>{L, std::nullopt}, app_permissions));
    EXPECT_EQ(*plain.root, make_split(SplitAxis::Horizontal, SplitSize::ratio(0.75F), tabs({C}), tabs({L})));

    Lay minimized = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L, R})})})));
    minimized.root->split()->second->dock()->columns[0].groups[0].minimized = true;
    ASSERT_TRUE(minimized.apply(action::Activate<Pan>{R}));
    const auto& g = minimized.root->split()->second->dock()->columns[0].groups[0];
    EXPECT_EQ(g.active, 1U);
    EXPECT_FALSE(g.minimized);
}

TEST(LayoutActions, ResizeSplitChecks) {
    struct Case {
        const char* name;
        BoolPath path;
        SplitSize size;
        std::optional<LayoutError> want;
    };
    Case cases[] = {
        {"ratio above 1", {}, SplitSize::ratio(1.5F), LayoutError::BadGeometry},
        {"fixed first 1e6", {}, SplitSize::fixed_first(1e6F), std::nullopt},
        {"negative zero", {}, SplitSize::ratio(-0.0F), std::nullopt},
        {"path of 64 steps", BoolPath(64, false), SplitSize::ratio(0.5F), LayoutError::TooLarge},
        {"path through a leaf", {false}, SplitSize::ratio(0.5F), LayoutError::MissingTarget},
    };
    for (const auto& c : cases) {
        Lay l = three_columns();
        Lay before = l;
        auto got = l.apply(action::ResizeSplit{c.path, c.size});
        if (c.want) {
            ASSERT_FALSE(got) << c.name;
            EXPECT_EQ(got.error(), *c.want) << c.name;
            EXPECT_TRUE(identical(l, before)) << c.name;
        } else {
            ASSERT_TRUE(got) << c.name;
            EXPECT_EQ(l.root->split()->size, c.size) << c.name;
        }
    }
}

TEST(LayoutActions, NativeAndMonitor) {
    Lay l = layout(tabs({C}), {window(4, tabs({L}))});
    Monitor m{std::string("left"), {0, 0, 1920, 1080}, 2.0F, {}};
    ASSERT_TRUE(l.apply(action::SetNative<Pan>{L, Rect{100, 100, 400, 300}}));
    ASSERT_TRUE(l.apply(action::SetMonitor<Pan>{L, m, Size2{1920, 1080}}));
    EXPECT_EQ(l.floating[0].monitor, m);
    ASSERT_TRUE(l.apply(action::SetNative<Pan>{L, std::nullopt}));
    EXPECT_FALSE(l.floating[0].native);
    EXPECT_FALSE(l.floating[0].monitor);
    EXPECT_FALSE(l.floating[0].monitor_size);
    EXPECT_EQ(l.apply(action::SetNative<Pan>{C, std::nullopt}).error(), LayoutError::UnsupportedPlacement);
    EXPECT_EQ(l.apply(action::SetMonitor<Pan>{L, Monitor{{}, {0, 0, 1, 1}, 0.0F, {}}, std::nullopt}).error(),
              LayoutError::BadGeometry);
}

TEST(LayoutActions, GroupMovesAndUnits) {
    // A group moved beside one of its own members does not move.
    Lay l = three_columns();
    Lay before = l;
    ASSERT_TRUE(l.apply(action::MoveGroup<Pan>{L, target::At<Pan>{R, placement::Split{Zone::Left}}}));
    EXPECT_TRUE(identical(l, before));

    // The only group of the only column of a dock beside a tab set.
    Lay d = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L, R}, 1)}, 310.0F)})));
    ASSERT_TRUE(d.apply(action::MoveGroup<Pan>{L, target::Float{}}));
    EXPECT_EQ(*d.root, tabs({C}));
    ASSERT_EQ(d.floating.size(), 1U);
    EXPECT_EQ(d.floating[0].rect, (Rect{48, 48, 310, 320}));
    EXPECT_EQ(d.floating[0].root, tabs({L, R}, 1));

    // A closed entry of a three-entry stack leaves alone and comes back minimized.
    Lay s = layout(hsplit(tabs({C}), stack({{L, true, {}}, {R, false, 70.0F}, {X, true, {}}})));
    ASSERT_TRUE(s.apply(action::MoveGroup<Pan>{R, target::NewDock{Side::End}}));
    EXPECT_EQ(*s.root->split()->first->split()->second, stack({{L, true, {}}, {X, true, {}}}));
    const auto* dk = s.root->split()->second->dock();
    ASSERT_NE(dk, nullptr);
    EXPECT_EQ(s.root->split()->size, SplitSize::fixed_second(240.0F));
    EXPECT_TRUE(dk->columns[0].groups[0].minimized);
    EXPECT_EQ(dk->columns[0].groups[0].height, 70.0F);
}

TEST(LayoutActions, WindowRoundTripsThroughTakeAndFloat) {
    Lay l = layout(tabs({C}), {window(5, vsplit(tabs({L}), tabs({R}))), window(6, tabs({X}))});
    l.floating[0].native = Rect{1, 2, 300, 400};
    l.floating[0].minimized = true;
    const auto original = l.floating[0];
    ASSERT_TRUE(l.apply(action::MoveWindow<Pan>{L, target::Float{}}));
    ASSERT_EQ(l.floating.size(), 2U);
    EXPECT_EQ(l.floating[1].id, 5U);
    EXPECT_EQ(l.floating[1], original);
}

TEST(LayoutActions, NewDockAndColumns) {
    Lay l = layout(tabs({C}), {window(1, tabs({L}))});
    ASSERT_TRUE(l.apply(action::MovePanel<Pan>{L, target::NewDock{Side::Start}}));
    EXPECT_EQ(*l.root, make_split(SplitAxis::Horizontal, SplitSize::fixed_first(240.0F),
                                  dock(Side::Start, {col({grp({L})})}), tabs({C})));

    // The side already has a dock with columns.
    Lay before = l;
    ASSERT_TRUE(l.apply(action::Open<Pan>{R, std::nullopt}));
    Lay again = before;
    again.floating.push_back(window(2, tabs({X})));
    Lay kept = again;
    EXPECT_EQ(again.apply(action::MovePanel<Pan>{X, target::NewDock{Side::Start}}).error(),
              LayoutError::UnsupportedPlacement);
    EXPECT_TRUE(identical(again, kept));

    // A new column before column 0 of an End dock lands at the window edge.
    Lay e = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L})}, 180.0F)})), {window(3, tabs({R}))});
    ASSERT_TRUE(e.apply(action::Move<Pan>{R, L, placement::Column{false}}));
    const auto* dk = e.root->split()->second->dock();
    ASSERT_EQ(dk->columns.size(), 2U);
    EXPECT_EQ(dk->columns[0].groups[0].panels, std::vector<Pan>{R});
    EXPECT_EQ(dk->columns[0].width, 180.0F);
}

TEST(LayoutActions, GroupPlacementAndEdges) {
    // Group below an anchor in a floating window splits the anchor's leaf.
    Lay w = layout(tabs({C}), {window(1, tabs({L})), window(2, tabs({R}))});
    ASSERT_TRUE(w.apply(action::Move<Pan>{R, L, placement::Group{true, {}}}));
    ASSERT_EQ(w.floating.size(), 1U);
    EXPECT_EQ(w.floating[0].root, vsplit(tabs({L}), tabs({R})));

    // Group beside a panel of the main tree outside a dock is refused.
    Lay m = layout(hsplit(tabs({C}), tabs({L})), {window(2, tabs({R}))});
    EXPECT_EQ(m.apply(action::Move<Pan>{R, L, placement::Group{true, {}}}).error(), LayoutError::UnsupportedPlacement);

    // Edge Bottom beside an unpinned anchor splits the area inside the left dock.
    Lay e = layout(hsplit(dock(Side::Start, {col({grp({T})})}), tabs({C, L})), {window(2, tabs({R}))});
    ASSERT_TRUE(e.apply(action::Move<Pan>{R, L, placement::Edge{Zone::Bottom}}));
    EXPECT_EQ(*e.root->split()->second,
              make_split(SplitAxis::Vertical, SplitSize::ratio(0.75F), tabs({C, L}), tabs({R})));

    // A Tab before a panel of another tab set.
    Lay t = layout(hsplit(tabs({C}), tabs({L, X})), {window(2, tabs({R}))});
    EXPECT_EQ(t.apply(action::MovePanel<Pan>{R, target::At<Pan>{L, placement::Tab<Pan>{C}}}).error(),
              LayoutError::MissingTarget);
}

TEST(LayoutActions, SizedSplitResizesTheEnclosingSplit) {
    Lay l = layout(hsplit(tabs({C}), tabs({L})), {window(2, tabs({R}))});
    auto sized = placement::SplitSized{Zone::Left, SplitSize::fixed_first(90.0F), SplitSize::ratio(0.3F)};
    ASSERT_TRUE(l.apply(action::Move<Pan>{R, L, sized}));
    EXPECT_EQ(*l.root, make_split(SplitAxis::Horizontal, SplitSize::ratio(0.3F), tabs({C}),
                                  make_split(SplitAxis::Horizontal, SplitSize::fixed_first(90.0F), tabs({R}), tabs({L}))));
}

TEST(LayoutActions, EdgeGroupSettings) {
    auto make = [] { return layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L})})}))); };
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        A action;
        std::optional<LayoutError> want;
    };
    Case cases[] = {
        {"iconic", action::SetIconic<Pan>{L, true}, {}},
        {"iconic in tree", action::SetIconic<Pan>{C, true}, LayoutError::UnsupportedPlacement},
        {"iconic unplaced", action::SetIconic<Pan>{K, true}, LayoutError::MissingPanel},
        {"column width 0", action::ResizeColumn<Pan>{L, 0.0F}, LayoutError::BadGeometry},
        {"column width", action::ResizeColumn<Pan>{L, 100.0F}, {}},
        {"column of tree panel", action::ResizeColumn<Pan>{C, 100.0F}, LayoutError::UnsupportedPlacement},
        {"group height", action::ResizeGroup<Pan>{L, 10.0F}, {}},
        {"group height of tab", action::ResizeGroup<Pan>{C, 10.0F}, LayoutError::UnsupportedPlacement},
        {"flyout width cleared", action::ResizeFlyoutWidth<Pan>{L, std::nullopt}, {}},
        {"flyout offset negative", action::MoveFlyoutTop<Pan>{L, -40.0F}, {}},
        {"flyout offset infinite", action::MoveFlyoutTop<Pan>{L, inf}, LayoutError::BadGeometry},
        {"iconic width", action::ResizeIconic<Pan>{L, 50.0F}, {}},
        {"minimize tab", action::SetMinimized<Pan>{C, true}, LayoutError::UnsupportedPlacement},
        {"minimize group", action::SetMinimized<Pan>{L, true}, {}},
    };
    for (const auto& c : cases) {
        Lay l = make();
        Lay before = l;
        auto got = l.apply(c.action);
        EXPECT_EQ(got.has_value(), !c.want) << c.name;
        if (c.want && !got) {
            EXPECT_EQ(got.error(), *c.want) << c.name;
            EXPECT_TRUE(identical(l, before)) << c.name;
        }
    }
}

TEST(LayoutActions, StackEntries) {
    Lay l = layout(hsplit(tabs({C}), stack({{L, true, {}}, {R, true, {}}})));
    ASSERT_TRUE(l.apply(action::SetStackOpen<Pan>{R, false}));
    ASSERT_TRUE(l.apply(action::ResizeStack<Pan>{L, 33.0F}));
    ASSERT_TRUE(l.apply(action::SetMinimized<Pan>{L, true}));
    EXPECT_EQ(*l.root->split()->second, stack({{L, false, 33.0F}, {R, false, {}}}));
    EXPECT_EQ(l.apply(action::ResizeStack<Pan>{C, 1.0F}).error(), LayoutError::MissingPanel);
    EXPECT_EQ(l.apply(action::ResizeStack<Pan>{L, -1.0F}).error(), LayoutError::BadGeometry);
}

TEST(LayoutPermissions, PinnedCanvas) {
    auto make = [] { return layout(hsplit(tabs({C, L}), tabs({R})), {window(2, tabs({X}))}); };
    struct Case {
        const char* name;
        A action;
        bool allowed;
    };
    Case cases[] = {
        {"close canvas", action::Close<Pan>{C}, false},
        {"float canvas", action::Float<Pan>{C, {0, 0, 100, 100}}, false},
        {"move canvas", action::Move<Pan>{C, R, placement::Split{Zone::Left}}, false},
        {"move canvas group", action::MoveGroup<Pan>{L, target::Float{}}, false},
        {"close others beside canvas", action::CloseOthers<Pan>{L}, false},
        {"close others of canvas", action::CloseOthers<Pan>{C}, true},
        {"tab onto canvas", action::Move<Pan>{R, C, placement::Tab<Pan>{}}, false},
        {"center onto canvas", action::Move<Pan>{R, C, placement::Split{Zone::Center}}, false},
        {"split beside canvas", action::Move<Pan>{R, C, placement::Split{Zone::Left}}, true},
        {"open beside canvas", action::Open<Pan>{K, C}, false},
        {"activate canvas", action::Activate<Pan>{C}, true},
        {"resize root", action::ResizeSplit{{}, SplitSize::ratio(0.3F)}, true},
    };
    for (const auto& c : cases) {
        Lay l = make();
        Lay before = l;
        auto got = l.apply_with_permissions(c.action, app_permissions);
        EXPECT_EQ(got.has_value(), c.allowed) << c.name;
        if (!c.allowed && !got) {
            EXPECT_EQ(got.error(), LayoutError::NotPermitted) << c.name;
            EXPECT_TRUE(identical(l, before)) << c.name;
        }
    }
}

TEST(LayoutPermissions, LockedAndAnchorRules) {
    // A lock withdraws moving, floating and closing but leaves the rest.
    auto locked = [](const Pan&) { return Permissions{false, false, false, true, true}; };
    Lay l = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L, R})})})));
    EXPECT_EQ(l.apply_with_permissions(action::Close<Pan>{L}, locked).error(), LayoutError::NotPermitted);
    EXPECT_EQ(l.apply_with_permissions(action::MovePanel<Pan>{L, target::Float{}}, locked).error(), LayoutError::NotPermitted);
    EXPECT_TRUE(l.apply_with_permissions(action::Activate<Pan>{R}, locked));
    EXPECT_TRUE(l.apply_with_permissions(action::SetMinimized<Pan>{R, true}, locked));
    EXPECT_TRUE(l.apply_with_permissions(action::ResizeColumn<Pan>{R, 120.0F}, locked));

    // A group moved onto one of its own members needs only can_move, even when that member takes no tabs.
    auto no_tabs = [](const Pan&) { return Permissions{true, true, true, false, false}; };
    EXPECT_TRUE(l.apply_with_permissions(action::MoveGroup<Pan>{L, target::At<Pan>{R, placement::Tab<Pan>{}}}, no_tabs));

    // Open without anchor never picks the pinned canvas while another candidate exists.
    Lay two = layout(hsplit(tabs({C}), tabs({L})));
    ASSERT_TRUE(two.apply_with_permissions(action::Open<Pan>{R, std::nullopt}, app_permissions));
    // Beside the canvas, its pinned edge would have split the canvas's leaf alone.
    EXPECT_EQ(*two.root, hsplit(hsplit(tabs({C}), tabs({L})), tabs({R}), 0.75F));

    // A move into a floating window needs can_float.
    auto no_float = [](const Pan& p) { return Permissions{true, p != L, true, true, true}; };
    Lay f = layout(tabs({C, L}), {window(1, tabs({R}))});
    EXPECT_EQ(f.apply_with_permissions(action::Move<Pan>{L, R, placement::Tab<Pan>{}}, no_float).error(),
              LayoutError::NotPermitted);
}

TEST(LayoutPermissions, AllowAllMatchesApply) {
    auto make = [] { return layout(hsplit(tabs({C, L}), tabs({R})), {window(2, tabs({X}))}); };
    std::vector<A> actions{
        action::Move<Pan>{R, C, placement::Tab<Pan>{}},      action::Close<Pan>{C},
        action::MoveWindow<Pan>{X, target::At<Pan>{R, placement::Split{Zone::Top}}},
        action::Open<Pan>{K, std::nullopt},                  action::CloseGroup<Pan>{L},
    };
    for (const auto& a : actions) {
        Lay x = make();
        Lay y = make();
        auto rx = x.apply(a);
        auto ry = y.apply_with_permissions(a, [](const Pan&) { return Permissions::all(); });
        EXPECT_EQ(rx.has_value(), ry.has_value());
        EXPECT_TRUE(x == y);
    }
}

}  // namespace
}  // namespace ostrel::ui::testing
