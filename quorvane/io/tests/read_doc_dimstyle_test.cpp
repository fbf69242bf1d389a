#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "quorvane/io/dxf_read/tables.hpp"
#include "read_tables_fixture.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;
using read_tables_test::Read;
using read_tables_test::read;

const doc::DimStyle& only_style(const Read& r, std::string_view name) {
    for (const auto& s : r.d.dim_styles)
        if (s.name == name) return s;
    ADD_FAILURE() << "no dimension style " << name;
    static const doc::DimStyle none;
    return none;
}

TEST(ReadDocDimStyle, GroupsSetTheirFieldsAndNothingElse) {
    const Read r = read({{0, "DIMSTYLE"}, {2, "Plan"}, {70, "0"}, {40, "2.5"}, {140, "3.5"}, {278, "44"}});
    doc::DimStyle want;
    want.name = "Plan";
    want.scale = 2.5;
    want.text_height = 3.5;
    want.decimal_separator = ",";
    EXPECT_EQ(only_style(r, "Plan"), want);
}

TEST(ReadDocDimStyle, ValuesDecodedByKind) {
    struct Case {
        const char* what;
        Pairs groups;
        std::function<bool(const doc::DimStyle&)> check;
    };
    const doc::DimStyle dflt;
    const std::vector<Case> cases{
        {"first 70 is the flags", {{70, "5"}}, [&](const auto& s) { return s.text_fill_color == dflt.text_fill_color; }},
        {"second 70 is the fill colour",
         {{70, "0"}, {70, "5"}},
         [](const auto& s) { return s.text_fill_color == color::Color::index(5); }},
        {"angle in degrees", {{50, "0.7853981633974483"}}, [](const auto& s) { return s.jog_angle == 45.0; }},
        {"control character is no separator", {{278, "9"}}, [](const auto& s) { return s.decimal_separator == "."; }},
        {"colour beyond 16 bits", {{176, "70000"}}, [&](const auto& s) { return s.dim_line_color == dflt.dim_line_color; }},
        {"colour 0", {{177, "0"}}, [](const auto& s) { return s.ext_line_color == color::Color::by_block(); }},
        {"colour 256", {{178, "256"}}, [](const auto& s) { return s.text_color == color::Color::by_layer(); }},
        {"flag", {{71, "1"}}, [](const auto& s) { return s.tolerance; }},
        {"later group wins", {{41, "1"}, {41, "2"}}, [](const auto& s) { return s.arrow_size == 2.0; }},
        {"unknown text style handle", {{340, "FF"}}, [](const auto& s) { return s.text_style == "Standard"; }},
        {"handle 0 is the default arrow", {{342, "0"}}, [](const auto& s) { return s.arrow_block.empty(); }},
        {"groups after the extended data",
         {{1001, "ACAD"}, {1000, "x"}, {40, "9"}},
         [](const auto& s) { return s.scale == 1.0; }},
    };
    for (const Case& c : cases) {
        const Read r = read(Pairs{{0, "DIMSTYLE"}, {2, "D"}} + c.groups);
        EXPECT_TRUE(c.check(only_style(r, "D"))) << c.what;
    }
}

// The lookups are filled before any record is built, so the BLOCK_RECORD
// table may follow the DIMSTYLE table.
TEST(ReadDocDimStyle, HandlesResolvedWhateverTheTableOrder) {
    const Read r = read({{0, "DIMSTYLE"}, {2, "D"},  {342, " 1f "}, {340, "2A"}, {345, "2b"},
                         {0, "BLOCK_RECORD"}, {5, "1F"}, {2, "_ArchTick"},
                         {0, "STYLE"}, {5, "2A"}, {2, "Notes"},
                         {0, "LTYPE"}, {5, "2B"}, {2, "DASHED"}});
    const doc::DimStyle& s = only_style(r, "D");
    EXPECT_EQ(s.arrow_block, "_ArchTick");
    EXPECT_EQ(s.text_style, "Notes");
    EXPECT_EQ(s.dim_linetype, "DASHED");
}

TEST(ReadDocDimStyle, OwnDimVarsWinAndAnnotativeFlag) {
    const Read r = read({{0, "DIMSTYLE"}, {2, "D"}, {140, "3.5"}, {40, "2"},
                         {1001, "AcadAnnotative"}, {1000, "AnnotativeData"}, {1002, "{"}, {1070, "1"}, {1070, "1"},
                         {1002, "}"},
                         {1001, "QUORVANE"}, {1000, "DIMVARS"}, {1002, "{"}, {1070, "140"}, {1040, "5.0"},
                         {1002, "}"}});
    const doc::DimStyle& s = only_style(r, "D");
    EXPECT_EQ(s.text_height, 5.0);
    EXPECT_EQ(s.scale, 2.0);
    EXPECT_TRUE(s.annotative);
}

TEST(ReadDocDimStyle, SameNameReplacesInPlaceWithTheRecordsSpelling) {
    Read base;
    const std::size_t n = base.d.dim_styles.size();
    ASSERT_GT(n, 0u);
    const std::string first = base.d.dim_styles[0].name;
    std::string shouted = first;
    for (char& ch : shouted) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const Read r = read({{0, "DIMSTYLE"}, {2, shouted}, {40, "3"}, {0, "DIMSTYLE"}, {2, ""}, {40, "4"},
                         {0, "DIMSTYLE"}, {2, "New"}, {40, "5"}, {0, "DIMSTYLE"}, {2, "NEW"}, {40, "6"}});
    ASSERT_EQ(r.d.dim_styles.size(), n + 1);
    EXPECT_EQ(r.d.dim_styles[0].name, shouted);
    EXPECT_EQ(r.d.dim_styles[0].scale, 3.0);
    EXPECT_EQ(r.d.dim_styles[n].name, "NEW");
    EXPECT_EQ(r.d.dim_styles[n].scale, 6.0);
}

}  // namespace
