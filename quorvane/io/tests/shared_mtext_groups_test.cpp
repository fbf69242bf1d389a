#include <gtest/gtest.h>

#include "quorvane/io/dxf_shared/mtext_groups.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_shared;
using ostrel::dxf::Tag;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

TEST(ReadMTextDxf, CaretEscapes) {
    EXPECT_EQ(mtext_groups::encode_contents("one\r\ntwo^\tx"), "one^Jtwo^ ^Ix");
    EXPECT_EQ(mtext_groups::encode_contents("a\x01" "b\xC2\x85" "c"), "abc");
    EXPECT_EQ(mtext_groups::encode_contents("plain é"), "plain é");
    EXPECT_EQ(mtext_groups::decode("a^Jb", false), "a^Jb");
    EXPECT_EQ(mtext_groups::decode("a^Jb", true), "a\nb");
    EXPECT_EQ(mtext_groups::decode("end^", true), "end^");
    EXPECT_EQ(mtext_groups::decode("^^ ^x^i^I", false), "^^^x^i\t");
    for (const char* s : {"^", "a^ b", "\t^I\n", "^^^J", "x^", "^ ^ "})
        EXPECT_EQ(mtext_groups::decode_line(mtext_groups::encode_line(s)), s) << s;
}

TEST(ReadMTextDxf, TextGroupsOfSingleLineKindsOnly) {
    struct Case {
        const char* type;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases{{"attdef", {"a^ ", "p^ ", "z^", "a^"}},
                                  {"TEXT", {"a^ ", "p^", "z^", "a^"}},
                                  {"MTEXT", {"a^", "p^", "z^", "a^"}}};
    for (const Case& c : cases) {
        ostrel::dxf::TagList src;
        src.push_str(1, "a^");
        src.push_str(3, "p^");
        src.push_str(101, "Embedded Object");
        src.push_str(1, "a^");
        std::vector<Tag> groups(src.begin(), src.end());
        ostrel::base::TextArena arena;
        mtext_groups::map_text_groups(c.type, groups, arena, &mtext_groups::encode_line);
        EXPECT_EQ(groups[0].str(), c.want[0]) << c.type;
        EXPECT_EQ(groups[1].str(), c.want[1]) << c.type;
        EXPECT_EQ(groups[3].str(), c.want[3]) << c.type;
    }
}

doc::MText two_columns() {
    doc::MText m;
    m.width = 100;
    m.columns = doc::MTextColumns{doc::MTextColumnType::Static, 2, 5.0, 50.0, false, {}, false};
    return m;
}

TEST(ReadMTextDxf, ColumnGroupsInBothForms) {
    const auto older = mtext_groups::column_tags(two_columns(), false);
    std::vector<std::pair<int, double>> got;
    for (const Tag& t : older) got.emplace_back(t.code, t.f64());
    EXPECT_EQ(got, (std::vector<std::pair<int, double>>{
                       {75, 1}, {76, 2}, {78, 0}, {79, 0}, {48, 100}, {49, 5}, {50, 2}, {50, 50}, {50, 50}}));
    const auto embedded = mtext_groups::column_tags(two_columns(), true);
    ASSERT_EQ(embedded.size(), 19u);
    EXPECT_EQ(embedded[11].code, 42);
    EXPECT_EQ(embedded[11].f64(), 205.0);
    EXPECT_EQ(embedded[14].code, 72);
    EXPECT_EQ(embedded[14].f64(), 2.0);
    EXPECT_EQ(embedded.back().code, 74);
    EXPECT_TRUE(mtext_groups::column_tags(doc::MText{}, false).empty());
}

TEST(ReadMTextDxf, ColumnsReadBackFromBothForms) {
    for (bool embedded : {false, true}) {
        ostrel::dxf::TagList l;
        for (const Tag& t : mtext_groups::column_tags(two_columns(), embedded)) l.push(t);
        const auto c = mtext_groups::read_columns(l.tags());
        ASSERT_TRUE(c) << embedded;
        EXPECT_EQ(c->first, two_columns().columns) << embedded;
        EXPECT_EQ(c->second, 100.0) << embedded;
    }
}

TEST(ReadMTextDxf, ReadingColumnCountsAndHeights) {
    struct Case {
        const char* what;
        Pairs pairs;
        std::optional<std::uint16_t> count;
        std::size_t heights;
    };
    const Pairs dyn{{75, "2"}, {79, "0"}};
    const std::vector<Case> cases{
        {"count plus one heights: the first is the count", dyn + Pairs{{76, "3"}, {50, "3"}, {50, "1"}, {50, "2"}, {50, "3"}}, 3, 3},
        {"as many heights as columns", dyn + Pairs{{76, "3"}, {50, "1"}, {50, "2"}, {50, "3"}}, 3, 3},
        {"embedded count from the widths",
         {{101, "Embedded Object"}, {71, "1"}, {72, "0"}, {44, "100"}, {45, "5"}, {42, "205"}}, 2, 0},
        {"embedded without a count", {{101, "Embedded Object"}, {71, "1"}, {44, "100"}}, 1, 0},
        {"kind 0 gives none, the embedded form is not tried",
         {{75, "0"}, {101, "Embedded Object"}, {71, "1"}, {72, "2"}}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto r = parse(Pairs{{0, "MTEXT"}} + c.pairs);
        const auto got = mtext_groups::read_columns(r.tags());
        ASSERT_EQ(got.has_value(), c.count.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->first.count, *c.count) << c.what;
        EXPECT_EQ(got->first.heights.size(), c.heights) << c.what;
    }
}

TEST(ReadMTextDxf, HeightsAreCappedAtAThousand) {
    Pairs p{{0, "MTEXT"}, {75, "2"}, {79, "0"}};
    for (int k = 0; k < 1200; ++k) p.emplace_back(50, std::to_string(k + 1));
    const auto r = parse(p);
    const auto got = mtext_groups::read_columns(r.tags());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first.heights.size(), 1000u);
    EXPECT_EQ(got->first.count, 1000u);
    EXPECT_EQ(got->first.heights.front(), 1.0);
}

}  // namespace
