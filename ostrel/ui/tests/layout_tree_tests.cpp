// Queries on the layout tree: panels, places, locations, units and shapes.

#include <gtest/gtest.h>

#include "layout_builders.hpp"

namespace ostrel::ui::testing {
namespace {

TEST(LayoutTree, PanelsOfEmptyLayoutAndWalkOrder) {
    Lay empty;
    EXPECT_TRUE(empty.panels().empty());
    EXPECT_FALSE(empty.contains(C));

    Lay l = layout(hsplit(dock(Side::Start, {col({grp({T, Q}), grp({L})}), col({grp({R})})}),
                          vsplit(tabs({C}), stack({{X, true, {}}, {B, false, 50.0F}}))),
                   {window(3, tabs({O, K}))});
    EXPECT_EQ(l.panels(), (std::vector<Pan>{T, Q, L, R, C, X, B, O, K}));
    EXPECT_TRUE(l.contains(K));
}

TEST(LayoutTree, LocationOfSplitTabAndStackPanels) {
    // P alone right of a tab set of A and B: anchored on A, split Right, size and siblings kept.
    Lay l = layout(make_split(SplitAxis::Horizontal, SplitSize::fixed_first(300.0F), tabs({L, R}), tabs({X})));
    auto loc = l.location(X);
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->anchor, L);
    EXPECT_EQ(loc->placement, (Placement<Pan>{placement::Split{Zone::Right}}));
    EXPECT_EQ(loc->size, SplitSize::fixed_first(300.0F));
    EXPECT_EQ(loc->sibling, (std::vector<Pan>{L, R}));

    // A shared tab set: the first other tab anchors, before names the next tab.
    Lay t = layout(tabs({L, R, X}, 2));
    EXPECT_EQ(t.location(L)->anchor, R);
    EXPECT_EQ(t.location(L)->placement, (Placement<Pan>{placement::Tab<Pan>{R}}));
    EXPECT_EQ(t.location(R)->anchor, L);
    EXPECT_EQ(t.location(X)->placement, (Placement<Pan>{placement::Tab<Pan>{}}));

    Lay s = layout(stack({{L, true, {}}, {R, false, 120.0F}}));
    auto sl = s.location(R);
    ASSERT_TRUE(sl);
    EXPECT_EQ(sl->stack, (std::pair<bool, std::optional<float>>{false, 120.0F}));

    EXPECT_EQ(s.location(K).error(), LayoutError::MissingPanel);
}

TEST(LayoutTree, LocationInEdgeDocks) {
    const Side S = Side::End;
    struct Case {
        const char* name;
        Lay l;
        Pan p;
        std::optional<Pan> anchor;
        Placement<Pan> where;
    };
    Case cases[] = {
        {"alone in the only group", layout(hsplit(tabs({C}), dock(S, {col({grp({L})})}))), L, {}, placement::Tab<Pan>{}},
        {"group has others", layout(hsplit(tabs({C}), dock(S, {col({grp({L, R, X})})}))), R, L, placement::Tab<Pan>{X}},
        {"next group", layout(hsplit(tabs({C}), dock(S, {col({grp({L}), grp({R})})}))), L, R, placement::Group{false, {}}},
        {"previous group", layout(hsplit(tabs({C}), dock(S, {col({grp({L}), grp({R})})}))), R, L, placement::Group{true, {}}},
        {"next column", layout(hsplit(tabs({C}), dock(S, {col({grp({L})}), col({grp({R})})}))), L, R, placement::Column{false}},
        {"previous column", layout(hsplit(tabs({C}), dock(S, {col({grp({L})}), col({grp({R})})}))), R, L, placement::Column{true}},
    };
    for (const auto& c : cases) {
        auto loc = c.l.location(c.p);
        ASSERT_TRUE(loc) << c.name;
        EXPECT_EQ(loc->anchor, c.anchor) << c.name;
        EXPECT_EQ(loc->placement, c.where) << c.name;
        ASSERT_TRUE(loc->group) << c.name;
        ASSERT_TRUE(loc->group->column) << c.name;
        EXPECT_EQ(loc->group->column->side, S) << c.name;
        EXPECT_EQ(loc->group->column->width, 240.0F) << c.name;
    }
}

TEST(LayoutTree, LocationFailsOnInvalidLayout) {
    Lay l = layout(tabs({L, L}));
    EXPECT_EQ(l.location(L).error(), LayoutError::DuplicatePanel);
}

TEST(LayoutTree, SameGroupClosedByAndMembers) {
    Lay l = layout(hsplit(tabs({L, R}), stack({{X, true, {}}, {B, true, {}}})), {window(1, tabs({O}))});
    EXPECT_TRUE(l.same_group(L, L));
    EXPECT_TRUE(l.same_group(L, R));
    EXPECT_FALSE(l.same_group(L, X));
    EXPECT_FALSE(l.same_group(K, K));

    EXPECT_EQ(*l.closed_by(action::CloseOthers<Pan>{X}), std::vector<Pan>{});
    EXPECT_EQ(*l.closed_by(action::CloseOthers<Pan>{L}), std::vector<Pan>{R});
    EXPECT_EQ(*l.closed_by(action::Activate<Pan>{L}), std::vector<Pan>{});
    EXPECT_EQ(*l.closed_by(action::CloseGroup<Pan>{R}), (std::vector<Pan>{L, R}));
    EXPECT_EQ(*l.closed_by(action::CloseWindow<Pan>{O}), std::vector<Pan>{O});

    EXPECT_EQ(*l.members(X, UnitKind::Group), std::vector<Pan>{X});
    EXPECT_EQ(l.members(L, UnitKind::Column).error(), LayoutError::UnsupportedPlacement);
    EXPECT_EQ(l.members(L, UnitKind::Window).error(), LayoutError::UnsupportedPlacement);
    EXPECT_EQ(l.members(K, UnitKind::Group).error(), LayoutError::MissingPanel);
}

TEST(LayoutTree, FloatingPlacesWinAndWindowIdsDoNotCompare) {
    // An invalid layout holding one panel twice: the floating place is found first.
    Lay l = layout(tabs({L}), {window(9, tabs({L}))});
    EXPECT_TRUE(std::holds_alternative<place::Floating>(*l.place(L)));
    EXPECT_TRUE(std::holds_alternative<place::Floating>(l.places().at(L)));

    EXPECT_EQ(window(1, tabs({L})), window(2, tabs({L})));
}

TEST(LayoutTree, ShapeIgnoresSizesButNotActiveTabs) {
    Lay a = layout(hsplit(hsplit(tabs({L}), tabs({R}), 0.2F), tabs({X, B}), 0.7F));
    Lay b = layout(hsplit(tabs({L}), hsplit(tabs({R}), tabs({X, B}), 0.9F), 0.1F));
    EXPECT_TRUE(a.same_arrangement(b));
    Lay c = layout(hsplit(tabs({L}), hsplit(tabs({R}), tabs({X, B}, 1))));
    EXPECT_FALSE(a.same_arrangement(c));

    Lay d1 = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L})}, 200.0F)})));
    Lay d2 = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L})}, 300.0F)})));
    d2.root->split()->second->dock()->columns[0].groups[0].height = 90.0F;
    EXPECT_TRUE(d1.same_arrangement(d2));
}

TEST(LayoutTree, ForZoneInDocksAndTrees) {
    Lay start = layout(hsplit(dock(Side::Start, {col({grp({L})})}), tabs({C})));
    Lay end = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L})})})));
    EXPECT_EQ(*placement_for_zone(start, L, Zone::Right, false), (Placement<Pan>{placement::Column{true}}));
    EXPECT_EQ(*placement_for_zone(end, L, Zone::Right, false), (Placement<Pan>{placement::Column{false}}));
    EXPECT_EQ(*placement_for_zone(end, L, Zone::Top, false), (Placement<Pan>{placement::Group{false, {}}}));
    EXPECT_EQ(*placement_for_zone(end, C, Zone::Center, false), (Placement<Pan>{placement::Split{Zone::Center}}));
    EXPECT_EQ(placement_for_zone(end, K, Zone::Left, false).error(), LayoutError::MissingTarget);
}

TEST(LayoutTree, EdgePathAndMoveTargets) {
    Lay single = layout(tabs({C}));
    EXPECT_TRUE(single.edge_path(Zone::Bottom, [](const Pan&) { return false; }).empty());

    Lay l = layout(hsplit(dock(Side::Start, {col({grp({L})})}), vsplit(tabs({C}), tabs({R, X}))));
    EXPECT_EQ(l.edge_path(Zone::Bottom, [](const Pan&) { return false; }), NodePath{1});
    EXPECT_EQ(l.edge_path(Zone::Top, [](const Pan& p) { return p == C; }), (NodePath{1, 0}));
    EXPECT_TRUE(l.edge_narrows(Zone::Top, [](const Pan& p) { return p == C; }));

    // Neither the panel's own group nor the canvas, which takes no tabs.
    EXPECT_EQ(l.move_targets(R, app_permissions), std::vector<Pan>{L});
    EXPECT_EQ(l.move_targets(K, app_permissions), (std::vector<Pan>{L, R, X}));
}

TEST(DockTree, LeavesGroupsAndStackTree) {
    N t = hsplit(tabs({L}), dock(Side::End, {col({grp({R}), grp({X, B}, 1)}), col({grp({O})})}));
    auto ls = leaves(t);
    ASSERT_EQ(ls.size(), 2U);
    EXPECT_EQ(ls[0].path, NodePath{0});
    EXPECT_EQ(ls[1].path, NodePath{1});
    EXPECT_EQ(tree_panels(t), (std::vector<Pan>{L, R, X, B, O}));
    EXPECT_FALSE(first_active(hsplit(dock(Side::Start, {col({grp({R})})}), tabs({L}))));
    EXPECT_EQ(tree_groups(stack({{L, true, {}}, {R, false, {}}, {X, true, 5.0F}})).at(0).panels, (std::vector<Pan>{L, R, X}));

    N flat = flatten(std::vector<Group<Pan>>{grp({L, R}, 1), grp({X})});
    EXPECT_EQ(*flat.tabs(), (node::Tabs<Pan>{{L, R, X}, 1}));
    EXPECT_EQ(flatten(std::vector<Group<Pan>>{grp({L}, 5)}).tabs()->active, 0U);

    // Heights 100, none and 300: weights 100, 200, 300.
    auto g = std::vector<Group<Pan>>{grp({L}), grp({R}), grp({X})};
    g[0].height = 100.0F;
    g[2].height = 300.0F;
    auto tree = stack_tree(g);
    ASSERT_TRUE(tree && tree->split());
    EXPECT_FLOAT_EQ(tree->split()->size.value, 100.0F / 600.0F);
    EXPECT_FLOAT_EQ(tree->split()->second->split()->size.value, 0.4F);
    auto even = stack_tree(std::vector<Group<Pan>>{grp({L}), grp({R}), grp({X})});
    EXPECT_FLOAT_EQ(even->split()->size.value, 1.0F / 3.0F);
    EXPECT_FALSE(stack_tree(std::vector<Group<Pan>>{}));

    std::vector<Pan> strip{L, R};
    std::size_t active = 0;
    splice(strip, active, 9, {X, B}, 1);
    EXPECT_EQ(strip, (std::vector<Pan>{L, R, X, B}));
    EXPECT_EQ(active, 3U);
}

TEST(DockTree, LeavesStopAfterWalkLimit) {
    // A chain of 9000 splits: copying, comparing and destroying it must not recurse, and the
    // leaf walk stops at its node limit.
    N chain = tabs({L});
    for (int i = 0; i < 9000; ++i) chain = hsplit(tabs({R}), std::move(chain));
    N copy = chain;
    EXPECT_TRUE(copy == chain);
    EXPECT_LT(leaves(chain).size(), 4100U);
    EXPECT_FALSE(layout(std::move(copy)).validate());
}

}  // namespace
}  // namespace ostrel::ui::testing
