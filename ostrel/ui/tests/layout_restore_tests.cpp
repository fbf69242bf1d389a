// Putting closed panels back from their recorded locations.

#include <gtest/gtest.h>

#include "layout_builders.hpp"

namespace ostrel::ui::testing {
namespace {

Location<Pan> split_right_of(std::vector<Pan> siblings, Pan anchor) {
    Location<Pan> loc;
    loc.anchor = anchor;
    loc.placement = placement::Split{Zone::Right};
    loc.size = SplitSize::fixed_second(150.0F);
    loc.sibling = std::move(siblings);
    return loc;
}

// The restored panel is shown again, so active tabs may differ; every panel's place may not.
TEST(LayoutRestore, CloseThenRestorePutsThePanelBackInPlace) {
    std::vector<Lay> layouts;
    layouts.push_back(layout(make_split(SplitAxis::Horizontal, SplitSize::fixed_first(300.0F), tabs({L, R}), tabs({X}))));
    layouts.push_back(layout(vsplit(tabs({C}), tabs({L, R, X}, 2))));
    layouts.push_back(layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L}), grp({R})}, 200.0F)}))));
    layouts.push_back(layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L})}), col({grp({X})}, 190.0F)}))));
    layouts.push_back(layout(hsplit(tabs({C}), dock(Side::End, {col({grp({X})}, 190.0F)}))));
    for (const Lay& original : layouts) {
        for (const Pan p : original.panels()) {
            if (p == C) continue;
            Lay l = original;
            auto loc = l.location(p);
            ASSERT_TRUE(loc);
            ASSERT_TRUE(l.apply(action::Close<Pan>{p}));
            ASSERT_TRUE(l.restore(p, *loc)) << static_cast<int>(p);
            EXPECT_EQ(l.places(), original.places()) << static_cast<int>(p);
        }
    }
}

TEST(LayoutRestore, PlacedPanelIsADuplicate) {
    Lay l = layout(tabs({L, R}));
    Lay before = l;
    EXPECT_EQ(l.restore(L, split_right_of({R}, R)).error(), LayoutError::DuplicatePanel);
    EXPECT_TRUE(l == before);
}

TEST(LayoutRestore, SplitsTheSubtreeOfItsSiblings) {
    Lay l = layout(vsplit(hsplit(tabs({L}), tabs({R})), tabs({C})));
    ASSERT_TRUE(l.restore(X, split_right_of({L, R}, L)));
    EXPECT_EQ(*l.root, vsplit(make_split(SplitAxis::Horizontal, SplitSize::fixed_second(150.0F),
                                         hsplit(tabs({L}), tabs({R})), tabs({X})),
                              tabs({C})));
}

TEST(LayoutRestore, StackEntryComesBackAsAStack) {
    Lay l = layout(vsplit(tabs({L}), tabs({C})));
    auto loc = split_right_of({L}, L);
    loc.stack = std::pair{false, std::optional<float>(88.0F)};
    ASSERT_TRUE(l.restore(X, loc));
    EXPECT_EQ(*l.root->split()->first->split()->second, stack({{X, false, 88.0F}}));
}

TEST(LayoutRestore, FallbacksWhenNeighboursAreGone) {
    Location<Pan> gone;
    gone.anchor = K;
    gone.placement = placement::Tab<Pan>{};
    Lay l = layout(tabs({C}));
    EXPECT_EQ(l.restore(L, gone).error(), LayoutError::MissingTarget);

    gone.floating = Rect{20, 30, 250, 260};
    ASSERT_TRUE(l.restore(L, gone));
    ASSERT_EQ(l.floating.size(), 1U);
    EXPECT_EQ(l.floating[0].rect, (Rect{20, 30, 250, 260}));

    Location<Pan> nowhere;
    Lay empty;
    ASSERT_TRUE(empty.restore(L, nowhere));
    EXPECT_EQ(*empty.root, tabs({L}));
    Lay full = layout(tabs({C}));
    EXPECT_EQ(full.restore(L, nowhere).error(), LayoutError::MissingTarget);

    // A recorded edge column comes back as a new dock, or as the first column of an existing one.
    Location<Pan> edge;
    edge.group = GroupLocation{true, 90.0F, {}, {}, ColumnLocation{Side::Start, 210.0F, false, {}}};
    Lay a = layout(tabs({C}));
    ASSERT_TRUE(a.restore(L, edge));
    EXPECT_EQ(a.root->split()->size, SplitSize::fixed_first(210.0F));
    Lay b = layout(hsplit(dock(Side::Start, {col({grp({R})})}), tabs({C})));
    ASSERT_TRUE(b.restore(L, edge));
    const auto& cols = b.root->split()->first->dock()->columns;
    ASSERT_EQ(cols.size(), 2U);
    EXPECT_EQ(cols[0].groups[0].panels, std::vector<Pan>{L});
    EXPECT_TRUE(cols[0].groups[0].minimized);
    EXPECT_EQ(cols[0].width, 210.0F);
}

TEST(LayoutRestore, RefusesBadNumbersAndSiblings) {
    Lay l = layout(hsplit(tabs({L}), tabs({C})));
    auto bad_size = split_right_of({L}, L);
    bad_size.size = SplitSize::ratio(2.0F);
    EXPECT_EQ(l.restore(X, bad_size).error(), LayoutError::BadGeometry);
    auto bad_rect = split_right_of({L}, L);
    bad_rect.floating = Rect{0, 0, -5, 10};
    EXPECT_EQ(l.restore(X, bad_rect).error(), LayoutError::BadGeometry);
    EXPECT_EQ(l.restore(X, split_right_of({L, L}, L)).error(), LayoutError::UnsupportedPlacement);
    EXPECT_EQ(l.restore(X, split_right_of({R}, L)).error(), LayoutError::UnsupportedPlacement);
}

}  // namespace
}  // namespace ostrel::ui::testing
