// Edge-dock sizing: column widths, group heights, row boundaries and split sizes.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ostrel/ui/docking/render/dock_sizing.hpp"
#include "ostrel/ui/docking/render/rows.hpp"

namespace ostrel::ui::docking {
namespace {

const float inf = std::numeric_limits<float>::infinity();

TEST(DockSizing, FitWidths) {
    EXPECT_EQ(fit_widths({{300, 100.0F}, {200, 100.0F}}, 400), (std::vector<float>{240, 160}));
    EXPECT_EQ(fit_widths({{36, std::nullopt}, {300, 250.0F}}, 200), (std::vector<float>{36, 250}));
    EXPECT_EQ(fit_widths({{100, 50.0F}}, 400), (std::vector<float>{100}));
}

TEST(DockSizing, GroupHeights) {
    struct Case {
        const char* name;
        std::vector<GroupSize> groups;
        float available;
        std::vector<float> want;
    };
    const Case cases[] = {
        {"one open and two minimized",
         {{{}, {}, 66, true}, {{}, {}, 66, false}, {{}, {}, 66, true}}, 500, {26, 448, 26}},
        {"three stretching share equally", {{{}, {}, 66, false}, {{}, {}, 66, false}, {{}, {}, 66, false}}, 300, {100, 100, 100}},
        {"a large least height keeps it", {{{}, {}, 66, false}, {{}, {}, 200, false}, {{}, {}, 66, false}}, 300, {66, 200, 66}},
        {"stored height shrinks toward its least", {{300.0F, {}, 66, false}, {{}, {}, 66, false}}, 250, {184, 66}},
        {"dock heights preferred", {{{}, DockHeights{306, 306, 0}, 66, false}, {{}, {}, 66, false}}, 600, {306, 294}},
    };
    for (const auto& c : cases) {
        auto got = group_heights(c.groups, 26, c.available);
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 0.01) << c.name << " " << i;
    }
}

TEST(DockSizing, RowBoundaries) {
    const std::vector<RowItem> rows{{100, 40, inf}, {60, 40, inf}, {50, 40, inf}};
    EXPECT_EQ(row_range(rows, 0), (std::pair<float, float>{-60, 30}));
    EXPECT_EQ(row_drag(rows, 0, 50), (std::vector<float>{130, 40, 40}));
    EXPECT_EQ(row_drag(rows, 1, -80), (std::vector<float>{40, 40, 130}));
    EXPECT_EQ(row_drag(rows, 0, std::nanf("")), (std::vector<float>{100, 60, 50}));
    EXPECT_EQ(row_drag(rows, 0, inf), (std::vector<float>{100, 60, 50}));
}

TEST(DockSizing, ResizedClampAndExtraTabs) {
    using geometry::SplitSize;
    EXPECT_FALSE(resized(SplitSize::Ratio, 10, 0));
    EXPECT_EQ(*resized(SplitSize::FixedFirst, -5, 100), SplitSize::fixed_first(0));
    EXPECT_EQ(*resized(SplitSize::Ratio, 150, 100), SplitSize::ratio(1));

    EXPECT_EQ(clamp_float({950, 950, 1150, 1100}, {0, 0, 1000, 1000}), (geometry::Edges{800, 850, 1000, 1000}));
    EXPECT_EQ(clamp_float({10, 10, 5000, 20}, {0, 0, 1000, 1000}), (geometry::Edges{0, 10, 1000, 20}));
    EXPECT_EQ(clamp_float({10, 10, 20, 20}, {0, 0, std::nanf(""), 1000}), (geometry::Edges{10, 10, 20, 20}));

    auto all = fit_with_extra({100, 100}, 0, 300, 30, 54);
    EXPECT_EQ(all.extra, 30.0F);
    EXPECT_EQ(all.fit.shown.size(), 2U);
    auto tight = fit_with_extra({100, 100, 100}, 0, 150, 30, 54);
    EXPECT_FALSE(tight.fit.overflow.empty());
    EXPECT_GE(tight.extra, 0.0F);
}

}  // namespace
}  // namespace ostrel::ui::docking
