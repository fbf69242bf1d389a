// Validation of layouts: limits, placement of edge docks and geometry bounds.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "layout_builders.hpp"

namespace ostrel::ui::testing {
namespace {

// A chain of splits whose deepest leaf lies at the given depth (the root at depth 1).
N chain_of_depth(int depth) {
    N n = tabs({extra(0)});
    for (int i = 1; i < depth; ++i) n = hsplit(tabs({extra(i)}), std::move(n));
    return n;
}

TEST(LayoutValidate, DepthLimit) {
    EXPECT_TRUE(layout(chain_of_depth(64)).validate());
    EXPECT_EQ(layout(chain_of_depth(65)).validate().error(), LayoutError::TooLarge);
    Lay in_window;
    in_window.floating.push_back(window(1, chain_of_depth(65)));
    EXPECT_EQ(in_window.validate().error(), LayoutError::TooLarge);
}

TEST(LayoutValidate, DockPositions) {
    auto start = [] { return dock(Side::Start, {col({grp({L})})}); };
    auto end = [] { return dock(Side::End, {col({grp({R})})}); };
    struct Case {
        const char* name;
        Lay l;
        std::optional<LayoutError> want;
    };
    Case cases[] = {
        {"start dock first", layout(hsplit(start(), tabs({C}))), {}},
        {"start dock second", layout(hsplit(tabs({C}), start())), LayoutError::UnsupportedPlacement},
        {"start dock under vertical split", layout(vsplit(start(), tabs({C}))), LayoutError::UnsupportedPlacement},
        {"both docks", layout(hsplit(start(), hsplit(tabs({C}), end()))), {}},
        {"two end docks", layout(hsplit(hsplit(tabs({C}), dock(Side::End, {col({grp({X})})})), end())),
         LayoutError::UnsupportedPlacement},
        {"dock as root", layout(end()), {}},
        {"dock in a window", layout(tabs({C}), {window(1, end())}), LayoutError::UnsupportedPlacement},
        {"empty dock", layout(hsplit(tabs({C}), dock(Side::End, {}))), {}},
        {"empty column", layout(hsplit(tabs({C}), dock(Side::End, {col({})}))), LayoutError::BadGeometry},
        {"empty group", layout(hsplit(tabs({C}), dock(Side::End, {col({grp({})})}))), LayoutError::BadGeometry},
        {"group active out of range", layout(hsplit(tabs({C}), dock(Side::End, {col({grp({L}, 1)})}))),
         LayoutError::ActiveOutOfBounds},
        {"tab active equals length", layout(tabs({L, R}, 2)), LayoutError::ActiveOutOfBounds},
        {"panel in tree and window", layout(tabs({L}), {window(1, tabs({L}))}), LayoutError::DuplicatePanel},
        {"empty tab set", layout(tabs({})), LayoutError::BadGeometry},
    };
    for (const auto& c : cases) {
        auto got = c.l.validate();
        if (c.want) {
            ASSERT_FALSE(got) << c.name;
            EXPECT_EQ(got.error(), *c.want) << c.name;
        } else {
            EXPECT_TRUE(got) << c.name;
        }
    }
}

TEST(LayoutValidate, GeometryBounds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto split_with = [](SplitSize s) {
        return layout(make_split(SplitAxis::Horizontal, s, tabs({L}), tabs({R})));
    };
    auto stack_height = [](float h) { return layout(stack({{L, true, h}})); };
    auto window_rect = [](Rect r) { return layout(tabs({C}), {window(1, tabs({L}), r)}); };
    auto monitor_scale = [](float s) {
        Lay l = layout(tabs({C}), {window(1, tabs({L}))});
        l.floating[0].monitor = Monitor{{}, {0, 0, 800, 600}, s, {}};
        return l;
    };
    struct Case {
        const char* name;
        Lay l;
        bool ok;
    };
    Case cases[] = {
        {"ratio 1", split_with(SplitSize::ratio(1.0F)), true},
        {"ratio 1.01", split_with(SplitSize::ratio(1.01F)), false},
        {"ratio NaN", split_with(SplitSize::ratio(nan)), false},
        {"fixed second 0", split_with(SplitSize::fixed_second(0.0F)), true},
        {"fixed first 1e6", split_with(SplitSize::fixed_first(1e6F)), true},
        {"fixed first above 1e6", split_with(SplitSize::fixed_first(1.5e6F)), false},
        {"stack height -0", stack_height(-0.0F), true},
        {"stack height -1", stack_height(-1.0F), false},
        {"window width 0", window_rect({0, 0, 0, 100}), false},
        {"window left 1e6", window_rect({1e6F, 0, 10, 100}), true},
        {"window left infinite", window_rect({INFINITY, 0, 10, 100}), false},
        {"monitor scale 0", monitor_scale(0.0F), false},
        {"monitor scale 5e6", monitor_scale(5e6F), true},
    };
    for (const auto& c : cases) {
        auto got = c.l.validate();
        EXPECT_EQ(got.has_value(), c.ok) << c.name;
        if (!c.ok && !got) {
            EXPECT_EQ(got.error(), LayoutError::BadGeometry) << c.name;
        }
    }
}

TEST(LayoutValidate, CountLimits) {
    Lay many;
    many.root.emplace(tabs({C}));
    for (std::uint64_t i = 0; i <= MAX_WINDOWS; ++i) many.floating.push_back(window(i, tabs({extra(0)})));
    EXPECT_EQ(many.validate().error(), LayoutError::TooLarge);
}

}  // namespace
}  // namespace ostrel::ui::testing
