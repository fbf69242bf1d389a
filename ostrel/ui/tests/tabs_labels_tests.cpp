// Tab strip fitting and the labels of group and column handles.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ostrel/ui/docking/labels.hpp"
#include "ostrel/ui/tabs.hpp"

namespace ostrel::ui {
namespace {

using Shown = std::vector<std::pair<std::size_t, float>>;

TEST(TabFit, Cases) {
    struct Case {
        const char* name;
        std::vector<float> widths;
        std::size_t active;
        float available, min, more;
        Shown shown;
        std::vector<std::size_t> overflow;
        float more_width;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"all fit", {100, 100, 100}, 0, 300, 54, 22, {{0, 100}, {1, 100}, {2, 100}}, {}, 0},
        {"squeezed evenly", {100, 100, 100}, 0, 240, 60, 22, {{0, 80}, {1, 80}, {2, 80}}, {}, 0},
        {"active kept", {100, 100, 100, 100}, 3, 200, 80, 30, {{0, 85}, {3, 85}}, {1, 2}, 30},
        {"narrow tab after a refused one", {100, 100, 30}, 0, 130, 60, 20, {{0, 80}, {2, 30}}, {1}, 20},
        {"single tab", {500}, 0, 120, 54, 22, {{0, 120}}, {}, 0},
        {"active past the end", {100, 100, 100}, 9, 100, 80, 20, {{2, 80}}, {0, 1}, 20},
        {"infinite available", {100, 100}, 0, inf, 54, 22, {{0, 0}}, {1}, 0},
        {"no tabs", {}, 0, 100, 54, 22, {}, {}, 0},
    };
    for (const auto& c : cases) {
        auto got = tabs::fit(c.widths, c.active, c.available, c.min, c.more);
        ASSERT_EQ(got.shown.size(), c.shown.size()) << c.name;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(got.shown[i].first, c.shown[i].first) << c.name;
            EXPECT_NEAR(got.shown[i].second, c.shown[i].second, 0.01) << c.name;
        }
        EXPECT_EQ(got.overflow, c.overflow) << c.name;
        EXPECT_EQ(got.more_width, c.more_width) << c.name;
    }
    auto uneven = tabs::fit({200, 50}, 0, 150, 60, 22);
    EXPECT_NEAR(uneven.shown[0].second, 100.0F, 0.01F);
    EXPECT_EQ(uneven.shown[1].second, 50.0F);
    auto bad = tabs::fit({std::nanf(""), -5, 40}, 0, 100, 54, 22);
    EXPECT_EQ(bad.shown[0].second, 0.0F);
    EXPECT_EQ(bad.shown[1].second, 0.0F);
}

TEST(Labels, Unnamed) {
    struct Case {
        std::string_view templ;
        std::string_view result;
    };
    const Case cases[] = {
        {"Move \u201C{name}\u201D", "Move"},
        {"Move ({name})", "Move"},
        {"Move {name} group", "Move group"},
        {"Move {name}, then drop", "Move then drop"},
        {"{name}: move", "move"},
        {"D\u00E9placer \u00AB {name} \u00BB", "D\u00E9placer"},
        {"\u79FB\u52A8\u300C{name}\u300D", "\u79FB\u52A8"},
        {"\u201C{name}\u201D", ""},
        {"({name}]", "(]"},
        {"{name} and {name}", "and"},
    };
    for (const auto& c : cases) EXPECT_EQ(docking::labels::unnamed(c.templ), c.result) << c.templ;
}

TEST(Labels, Named) {
    using docking::labels::named;
    EXPECT_EQ(named("Move tab group", "Move tab group", ""), "Move tab group");
    EXPECT_EQ(named("Move \u201C{name}\u201D", "Move tab group", "  Layers "), "Move \u201CLayers\u201D");
    EXPECT_EQ(named("\u201C{name}\u201D", "Move tab group", " "), "Move tab group");
    EXPECT_EQ(named("({name}]", "Move panel column", ""), "Move panel column");
    EXPECT_EQ(named("Move {name}", "x", docking::labels::column_name({"Layers", " ", "Properties"})), "Move Layers, Properties");
}

}  // namespace
}  // namespace ostrel::ui
