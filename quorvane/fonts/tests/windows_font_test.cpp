#include "quorvane/fonts/windows_font.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace quorvane::fonts::windows {
namespace {

TEST(WindowsFont, FileForName) {
    struct Case {
        std::string_view name;
        std::optional<std::string_view> want;
    };
    const std::vector<Case> cases = {
        {"C:\\Fonts\\LiberationSans-BoldItalic.ttf", "arialbi.ttf"},
        {"/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf", "timesi.ttf"},
        {"Liberation Sans", "arial.ttf"},
        {"  liberation_mono bold  ", "courbd.ttf"},
        {"Open Sans", "arial.ttf"},
        {"DejaVu Sans Mono Oblique", "couri.ttf"},  // the longer key wins over "dejavusans"
        {"DejaVu Sans Bold", "verdanab.ttf"},
        {"DejaVuSans-BoldOblique.ttf", "verdanaz.ttf"},
        {"DEJAVU SERIF", "times.ttf"},
        {"Liberation Sans Narrow Bold", std::nullopt},
        {"DejaVu Sans Condensed", std::nullopt},
        {"arial.ttf", std::nullopt},
        {"LiberationSans-Regular.otf", std::nullopt},
        {"LiberationSans.Regular.ttf", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_font(c.name), c.want) << c.name;
}

TEST(WindowsFont, FamilyGivesRowAndRest) {
    auto f = family("DejaVu Sans Mono Bold Oblique");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->files[0], "cour.ttf");
    EXPECT_EQ(f->rest, "boldoblique");
    EXPECT_EQ(family("liberationsans")->rest, "");
    EXPECT_FALSE(family("Noto Sans"));
}

}  // namespace
}  // namespace quorvane::fonts::windows
