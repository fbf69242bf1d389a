// Split and row sizing: how splits share their rectangle within limits, how docks take
// their width, how far dividers move and how a movement reaches nested splits.

#include <gtest/gtest.h>

#include "layout_builders.hpp"
#include "ostrel/ui/docking/render/sizes.hpp"

namespace ostrel::ui::testing {
namespace {

using geometry::Edges;

struct Fixture {
    DockStyle style;
    std::function<SizeLimits(const Pan&)> limit_of = [](const Pan&) { return SizeLimits{0, 0, 1e6F, 1e6F}; };
    SizingContent<Pan> content{[this](const Pan& p) { return limit_of(p); }, app_permissions};
    Sizer<Pan> sizer{style, content};
};

float first_width(const std::optional<geometry::SplitLayout>& l) { return l ? l->first[2] - l->first[0] : -1.0F; }
float second_width(const std::optional<geometry::SplitLayout>& l) { return l ? l->second[2] - l->second[0] : -1.0F; }

TEST(Sizes, SplitWithinLimits) {
    Fixture f;
    const Edges r{0, 0, 400, 300};
    auto half = f.sizer.split(SplitAxis::Horizontal, SplitSize::ratio(0.5F), tabs({L}), tabs({R}), r);
    EXPECT_EQ(first_width(half), 198.0F);
    EXPECT_EQ(second_width(half), 198.0F);

    auto small = f.sizer.split(SplitAxis::Horizontal, SplitSize::ratio(0.05F), tabs({L}), tabs({R}), r);
    EXPECT_EQ(first_width(small), 40.0F);
    EXPECT_EQ(second_width(small), 356.0F);

    f.limit_of = [](const Pan&) { return SizeLimits{300, 0, 1e6F, 1e6F}; };
    auto squeezed = f.sizer.split(SplitAxis::Horizontal, SplitSize::ratio(0.9F), tabs({L}), tabs({R}), r);
    EXPECT_FLOAT_EQ(first_width(squeezed), 198.0F);

    f.limit_of = [](const Pan&) { return SizeLimits{0, 0, 1e6F, 1e6F}; };
    auto fixed = f.sizer.split(SplitAxis::Horizontal, SplitSize::fixed_second(100.0F), tabs({L}), tabs({R}), r);
    EXPECT_EQ(first_width(fixed), 296.0F);
}

TEST(Sizes, DockRects) {
    Fixture f;
    const std::vector<Column<Pan>> one{col({grp({L})}, 240.0F)};
    auto wide = dock_rects(Side::Start, one, tabs({C}), Edges{0, 0, 1000, 500}, f.style, f.content);
    EXPECT_EQ(wide.dock, (Edges{0, 0, 240, 500}));
    EXPECT_EQ(wide.other, (Edges{244, 0, 1000, 500}));
    auto narrow = dock_rects(Side::Start, one, tabs({C}), Edges{0, 0, 200, 500}, f.style, f.content);
    EXPECT_EQ(narrow.dock[2] - narrow.dock[0], 156.0F);
    auto end = dock_rects(Side::End, one, tabs({C}), Edges{0, 0, 1000, 500}, f.style, f.content);
    EXPECT_EQ(end.dock, (Edges{760, 0, 1000, 500}));

    auto iconic = [&](std::optional<float> w) {
        Column<Pan> c = col({grp({L})});
        c.iconic = true;
        c.iconic_width = w;
        return node_limits(dock(Side::Start, {c}), f.style, f.content).min_width;
    };
    EXPECT_EQ(iconic(std::nullopt), 40.0F);  // 36, raised to the minimum panel size
    EXPECT_EQ(iconic(500.0F), 240.0F);
    auto widths = column_width_limits(*dock(Side::Start, {[] { auto c = col({grp({L})}); c.iconic = true; return c; }()}).dock(),
                                      f.style, f.content);
    EXPECT_EQ(widths.at(0), (std::pair<float, float>{36.0F, 240.0F}));
}

TEST(Sizes, NodeLimitsHeadersAndDockGap) {
    Fixture f;
    EXPECT_EQ(node_limits(tabs({C}), f.style, f.content).min_height, 40.0F);
    EXPECT_EQ(node_limits(tabs({C, L}), f.style, f.content).min_height, 66.0F);
    f.style.dock_gap = 10.0F;
    EXPECT_EQ(node_limits(hsplit(tabs({L}), dock(Side::End, {col({grp({R})}, 100.0F)})), f.style, f.content).min_width, 40.0F + 100.0F + 10.0F);
    EXPECT_EQ(node_limits(vsplit(tabs({L}), tabs({R})), f.style, f.content).min_height, 66.0F + 66.0F + 4.0F);
}

TEST(Sizes, RangeAndFollow) {
    Fixture f;
    f.limit_of = [](const Pan&) { return SizeLimits{100, 0, 100, 1e6F}; };
    // Both children fixed at 100 wide in 204 points: the divider cannot move.
    const N pinned = hsplit(tabs({L}), tabs({R}));
    const Edges r{0, 0, 204, 300};
    EXPECT_EQ(f.sizer.range(pinned, r, {}), (std::pair<float, float>{-0.0F, 0.0F}));
    EXPECT_FALSE(f.sizer.frees(pinned, r, Edges{0, 0, 100, 300}, SplitAxis::Horizontal));

    f.limit_of = [](const Pan&) { return SizeLimits{0, 0, 1e6F, 1e6F}; };
    EXPECT_TRUE(f.sizer.frees(pinned, Edges{0, 0, 404, 300}, Edges{0, 0, 200, 300}, SplitAxis::Horizontal));

    // A shrink of 50 into a split whose end child can give 30: 30 from it, 20 from the other.
    f.limit_of = [](const Pan& p) { return p == R ? SizeLimits{70, 0, 1e6F, 1e6F} : SizeLimits{0, 0, 1e6F, 1e6F}; };
    const N nested = hsplit(tabs({L}), tabs({R}));
    std::vector<std::pair<NodePath, SplitSize>> out;
    f.sizer.follow(nested, Edges{0, 0, 204, 300}, SplitAxis::Horizontal, Edge::End, {}, out, -50.0F);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_FLOAT_EQ(out[0].second.value, 80.0F / 150.0F);
}

TEST(Sizes, RowsAndPushSize) {
    Fixture f;
    const N s = stack({{L, true, 120.0F}, {R, false, {}}, {X, true, {}}});
    auto rows = stack_rows(*s.stack(), 2.0F, f.style, f.content);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].size, 240.0F);
    EXPECT_EQ(rows[1].size, 80.0F);
    EXPECT_EQ(rows[1].min, 40.0F);

    Column<Pan> c = col({grp({L}), grp({R}), grp({X})});
    c.groups[1].minimized = true;
    auto group_rows = column_group_rows(c, 0, 3, {100.0F, 50.0F, 70.0F}, f.style, f.content);
    ASSERT_EQ(group_rows.size(), 2U);
    EXPECT_EQ(group_rows[1].size, 70.0F);
    EXPECT_EQ(group_rows[1].min, 66.0F);

    std::vector<std::pair<NodePath, SplitSize>> out;
    push_size({1}, SplitSize::FixedSecond, out, 150.0F, 400.0F);
    push_size({}, SplitSize::Ratio, out, 500.0F, 400.0F);
    push_size({}, SplitSize::Ratio, out, 5.0F, 0.0F);
    ASSERT_EQ(out.size(), 2U);
    EXPECT_EQ(out[0].second, SplitSize::fixed_second(250.0F));
    EXPECT_EQ(out[1].second, SplitSize::ratio(1.0F));
}

}  // namespace
}  // namespace ostrel::ui::testing

namespace ostrel::ui::testing {
namespace {

TEST(DockStyle, DefaultsAndValidity) {
    Visuals dark;
    dark.text = {255, 255, 255, 255};
    dark.panel_fill = {20, 20, 20, 255};
    const DockStyle base = DockStyle::from_visuals(dark);
    EXPECT_TRUE(base.valid());
    EXPECT_EQ(base.weak_text, (Color32{153, 153, 153, 153}));
    EXPECT_EQ(base.blocked_cover, (Color32{12, 12, 12, 153}));
    EXPECT_TRUE(DockStyle::from_visuals(Visuals{}).valid());

    struct Case {
        const char* name;
        std::function<void(DockStyle&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"zone fraction 0.5", [](DockStyle& s) { s.zone_fraction = 0.5F; }, true},
        {"zone fraction above 0.5", [](DockStyle& s) { s.zone_fraction = 0.5000001F; }, false},
        {"group gap 0", [](DockStyle& s) { s.group_gap = 0.0F; }, false},
        {"split gap 0", [](DockStyle& s) { s.split_gap = 0.0F; }, true},
        {"font 4096", [](DockStyle& s) { s.font.size = 4096.0F; }, true},
        {"font 4096.5", [](DockStyle& s) { s.font.size = 4096.5F; }, false},
        {"font 0", [](DockStyle& s) { s.font.size = 0.0F; }, false},
        {"font NaN", [](DockStyle& s) { s.font.size = std::nanf(""); }, false},
        {"iconic bounds equal", [](DockStyle& s) { s.iconic_width_min = s.iconic_width_max; }, true},
        {"iconic bounds crossed", [](DockStyle& s) { s.iconic_width_min = s.iconic_width_max + 1.0F; }, false},
        {"dock gap -1", [](DockStyle& s) { s.dock_gap = -1.0F; }, false},
        {"dock gap infinite", [](DockStyle& s) { s.dock_gap = INFINITY; }, false},
    };
    for (const auto& c : cases) {
        DockStyle s = base;
        c.change(s);
        EXPECT_EQ(s.valid(), c.valid) << c.name;
    }
}

}  // namespace
}  // namespace ostrel::ui::testing
