// The frame view: the stored layout pruned by a filter or to a maximized panel, the path
// maps back to the stored layout, and the edge areas.

#include <gtest/gtest.h>

#include "layout_builders.hpp"
#include "ostrel/ui/docking/render/frame.hpp"

namespace ostrel::ui::testing {
namespace {

const std::function<Permissions(const Pan&)> perms = app_permissions;

TEST(FrameView, NoFilterBorrowsTheStoredLayout) {
    Lay l = layout(hsplit(tabs({C}), tabs({L})));
    auto view = frame_view<Pan>(l, std::nullopt, {}, perms, true);
    EXPECT_TRUE(view.borrowed());
    EXPECT_EQ(&view.layout(), &l);
    EXPECT_TRUE(view.state.hidden.empty());
    EXPECT_FALSE(view.state.tree_paths);
    ASSERT_TRUE(view.state.edge_areas);
    EXPECT_EQ(original_path<Pan>(view.state, std::nullopt, {true, false}), (BoolPath{true, false}));
}

TEST(FrameView, FixedOnlyKeepsTheCanvas) {
    Lay l = layout(hsplit(dock(Side::Start, {col({grp({T})})}), vsplit(tabs({C}), tabs({L}))), {window(4, tabs({R}))});
    auto view = frame_view<Pan>(l, std::nullopt, {PanelFilter<Pan>::FixedOnly, {}}, perms, true);
    EXPECT_EQ(*view.layout().root, tabs({C}));
    EXPECT_TRUE(view.layout().floating.empty());
    EXPECT_EQ(view.state.hidden, (std::vector<Pan>{T, L, R}));
    ASSERT_TRUE(view.state.tree_paths);
    EXPECT_TRUE(view.state.tree_paths->empty());
    EXPECT_TRUE(view.state.window_paths.empty());
}

TEST(FrameView, CollapsedSplitsMapBackToStoredPaths) {
    // The outer split loses its first child; the inner split moves up one level.
    Lay l = layout(hsplit(tabs({L}), vsplit(tabs({C}), tabs({R, X}, 1))));
    PanelFilter<Pan> keep_props{PanelFilter<Pan>::FixedAnd, [](const Pan& p) { return p == X; }};
    auto view = frame_view<Pan>(l, std::nullopt, keep_props, perms, true);
    EXPECT_EQ(*view.layout().root, vsplit(tabs({C}), tabs({X})));
    EXPECT_EQ(original_path<Pan>(view.state, std::nullopt, {}), BoolPath{true});
    EXPECT_EQ(original_path<Pan>(view.state, std::nullopt, {false}), BoolPath{false});
}

TEST(FrameView, MaximizedPanels) {
    Lay l = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L, R}, 1)})})), {window(4, tabs({X}))});
    auto docked = frame_view<Pan>(l, R, {}, perms, true);
    EXPECT_EQ(*docked.layout().root, tabs({L, R}, 1));
    EXPECT_TRUE(docked.layout().floating.empty());
    EXPECT_EQ(docked.state.maximized, R);
    EXPECT_FALSE(docked.state.edge_areas);

    auto floating = frame_view<Pan>(l, X, {}, perms, true);
    EXPECT_TRUE(floating.borrowed());
    EXPECT_FALSE(floating.state.maximized);
    EXPECT_TRUE(floating.state.edge_areas);
}

TEST(FrameView, PrunedGroupsAndWindows) {
    auto hide = [](const Pan& p) { return p == L || p == B; };
    auto g = frame::prune_group<Pan>(grp({L, R, X}, 0), hide);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->panels, (std::vector<Pan>{R, X}));
    EXPECT_EQ(g->active, 0U);
    EXPECT_EQ(frame::prune_group<Pan>(grp({R, X}, 7), hide)->active, 0U);

    Lay l = layout(tabs({C}), {window(1, tabs({L})), window(2, hsplit(tabs({R}), tabs({B})))});
    l.floating[1].minimized = true;
    PanelFilter<Pan> f{PanelFilter<Pan>::FixedAnd, [](const Pan& p) { return p == R; }};
    auto view = frame_view<Pan>(l, std::nullopt, f, perms, true);
    ASSERT_EQ(view.layout().floating.size(), 1U);
    EXPECT_EQ(view.layout().floating[0].id, 2U);
    EXPECT_TRUE(view.layout().floating[0].minimized);
    EXPECT_EQ(view.layout().floating[0].root, tabs({R}));
    EXPECT_TRUE(view.state.window_paths.contains(R));
}

TEST(FrameView, EdgeAreas) {
    Lay l = layout(hsplit(dock(Side::Start, {col({grp({T})})}), vsplit(tabs({C}), tabs({L}))));
    auto view = frame_view<Pan>(l, std::nullopt, {}, perms, true);
    const auto& areas = *view.state.edge_areas;
    // The canvas lies on top of the main area: the top edge narrows to it, the bottom
    // edge runs along the whole main area inside the dock.
    EXPECT_EQ(areas[0].path, (BoolPath{true, false}));
    EXPECT_EQ(areas[0].panels, std::vector<Pan>{C});
    EXPECT_TRUE(areas[0].narrows);
    EXPECT_EQ(areas[1].path, BoolPath{true});
    EXPECT_EQ(areas[1].panels, (std::vector<Pan>{C, L}));
    EXPECT_FALSE(areas[1].narrows);
}

}  // namespace
}  // namespace ostrel::ui::testing
