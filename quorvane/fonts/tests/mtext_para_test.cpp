// Paragraph codes: reading, writing, list labels and list contents.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "quorvane/fonts/mtext_para.hpp"

namespace quorvane::fonts::mtext::para {
namespace {

ParaProps applied(std::initializer_list<std::string_view> args) {
    ParaProps p;
    for (auto a : args) p.apply(a);
    return p;
}

std::vector<TabStop> stops(std::initializer_list<std::pair<double, TabKind>> list) {
    std::vector<TabStop> out;
    for (const auto& [pos, kind] : list) out.push_back(TabStop{pos, kind});
    return out;
}

TEST(MTextParaProps, AppliesDistancesAndClampsNegativeIndents) {
    struct Case {
        std::string_view arg;
        double first, left, right, before, after;
    };
    const std::vector<Case> cases = {
        {"x i2,l-1", 2, 0, 0, 0, 0},
        {"i2,l-1", 2, 0, 0, 0, 0},
        {"  xi-2  ", -2, 0, 0, 0, 0},
        {"l20000", 0, 0, 0, 0, 0},
        {"l10000,r-10000", 0, 10000, 0, 0, 0},
        {"i*,l*,r 1.5 ,b2,a3", 0, 0, 1.5, 2, 3},
        {"lnan,rinf,b1e3", 0, 0, 0, 1000, 0},
        {"i1,,  ,l2,zz9", 1, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto p = applied({c.arg});
        EXPECT_EQ(p.first_indent, c.first) << c.arg;
        EXPECT_EQ(p.left_indent, c.left) << c.arg;
        EXPECT_EQ(p.right_indent, c.right) << c.arg;
        EXPECT_EQ(p.space_before, c.before) << c.arg;
        EXPECT_EQ(p.space_after, c.after) << c.arg;
    }
}

TEST(MTextParaProps, LeftIndentOutOfRangeKeepsEarlierValue) {
    auto p = applied({"l5", "l20000"});
    EXPECT_EQ(p.left_indent, 5.0);
}

TEST(MTextParaProps, Alignment) {
    struct Case {
        std::string_view arg;
        std::uint8_t start, expected;
    };
    const std::vector<Case> cases = {
        {"ql", 0, 1}, {"qc", 0, 2}, {"qr", 0, 3}, {"qj", 0, 4}, {"qd", 0, 5},
        {"qx", 3, 3}, {"q*", 3, 0}, {"q", 3, 0},
    };
    for (const auto& c : cases) {
        ParaProps p;
        p.alignment = c.start;
        p.apply(c.arg);
        EXPECT_EQ(p.alignment, c.expected) << c.arg;
    }
}

TEST(MTextParaProps, TabLists) {
    using K = TabKind;
    struct Case {
        std::string_view arg;
        std::vector<TabStop> tabs;
        double before = 0.0;
    };
    const std::vector<Case> cases = {
        {"t5,c10,r20,d30", stops({{5, K::Left}, {10, K::Center}, {20, K::Right}, {30, K::Decimal}})},
        {"t5,b2", stops({{5, K::Left}}), 2.0},
        {"t10,5", stops({{5, K::Left}, {10, K::Left}})},
        {"t5,-1,c*", stops({{0, K::Center}, {5, K::Left}})},
        {"t5,x,7", stops({{5, K::Left}})},          // x closes the list; 7 is then an unknown letter
        {"t5,7abc,8", stops({{5, K::Left}, {8, K::Left}})},  // an unparsable stop keeps the list open
        {"t5,.5", stops({{0.5, K::Left}, {5, K::Left}})},
        {"t5,qc,7", stops({{5, K::Left}})},
        {"t 5 , r 20", stops({{5, K::Left}, {20, K::Right}})},
        {"tc3", stops({{3, K::Center}})},
        {"t20000,3", stops({{3, K::Left}})},
    };
    for (const auto& c : cases) {
        const auto p = applied({c.arg});
        EXPECT_EQ(p.tabs, c.tabs) << c.arg;
        EXPECT_EQ(p.space_before, c.before) << c.arg;
    }
}

TEST(MTextParaProps, EqualPositionsGoInFrontAndListEmpties) {
    auto p = applied({"t10,r10"});
    EXPECT_EQ(p.tabs, stops({{10, TabKind::Right}, {10, TabKind::Left}}));
    for (std::string_view empty : {"t", "t*", "tz"}) {
        auto q = applied({"t1,2,3", empty});
        EXPECT_TRUE(q.tabs.empty()) << empty;
    }
}

TEST(MTextParaProps, AtMostSixtyFourTabStops) {
    std::string arg = "t1";
    for (int i = 2; i <= 65; ++i) arg += "," + std::to_string(i);
    const auto p = applied({arg});
    ASSERT_EQ(p.tabs.size(), MAX_TABS);
    EXPECT_EQ(p.tabs.back().pos, 64.0);
}

TEST(MTextParaProps, WritesCodes) {
    struct Case {
        ParaProps props;
        std::string code;
    };
    ParaProps list;
    list.first_indent = -3;
    list.left_indent = 3;
    list.tabs = stops({{3, TabKind::Left}});
    ParaProps centred;
    centred.alignment = 2;
    centred.tabs = stops({{10, TabKind::Left}, {20, TabKind::Right}});
    ParaProps right;
    right.right_indent = 0.5;
    ParaProps numbers;
    numbers.first_indent = 1.23456;
    numbers.left_indent = 0.00004;
    numbers.space_before = 1.5;
    numbers.space_after = 3;
    numbers.alignment = 5;
    numbers.tabs = stops({{1, TabKind::Center}, {2, TabKind::Decimal}});
    ParaProps negative_zero;
    negative_zero.first_indent = -0.00001;
    const std::vector<Case> cases = {
        {DEFAULT_PROPS, "\\pxi0,l0;"},
        {list, "\\pxi-3,l3,t3;"},
        {centred, "\\pxi0,l0,qc,t10,r20;"},
        {right, "\\pxi0,l0,r0.5;"},
        {numbers, "\\pxi1.2346,l0,b1.5,a3,qd,tc1,d2;"},
        {negative_zero, "\\pxi0,l0;"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.props.code(), c.code);
}

TEST(MTextParaProps, CodeReadsBackToTheSameProperties) {
    ParaProps p;
    p.apply("i-2.5,l4,r1,b0.5,a2,qj,t5,c10,r20,d30");
    ParaProps q;
    const std::string code = p.code();
    ASSERT_TRUE(code.starts_with("\\p") && code.ends_with(";"));
    q.apply(std::string_view(code).substr(2, code.size() - 3));
    EXPECT_EQ(p, q);
}

TEST(MTextListLabels, Labels) {
    struct Case {
        ListStyle style;
        std::size_t index;
        std::string label;
    };
    const std::vector<Case> cases = {
        {ListStyle::Bullet, 5, "\u2022"},
        {static_cast<ListStyle>(9), 0, "\u2022"},
        {ListStyle::Number, 0, "1."},
        {ListStyle::Number, 99, "100."},
        {ListStyle::Number, std::numeric_limits<std::size_t>::max(), "18446744073709551616."},
        {ListStyle::LowerLetter, 0, "a."},
        {ListStyle::LowerLetter, 25, "z."},
        {ListStyle::LowerLetter, 26, "aa."},
        {ListStyle::LowerLetter, 27, "ab."},
        {ListStyle::UpperLetter, 701, "ZZ."},
        {ListStyle::UpperLetter, 702, "AAA."},
    };
    for (const auto& c : cases) EXPECT_EQ(label(c.style, c.index), c.label) << c.index;
    // The largest index still has a bounded label.
    EXPECT_LE(label(ListStyle::LowerLetter, std::numeric_limits<std::size_t>::max()).size(), 17u);
}

TEST(MTextListContents, BuildsHangingIndentList) {
    const std::vector<std::string> items = {"a", "b", "c"};
    EXPECT_EQ(list_contents(items, ListStyle::Number, 3), "\\pxi-3,l3,t3;1.\ta\\P2.\tb\\P3.\tc");
    for (double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(list_contents(items, ListStyle::Bullet, bad).substr(0, 14), "\\pxi-3,l3,t3;\xE2") << bad;
    }
    EXPECT_EQ(list_contents({}, ListStyle::Bullet, 20000), "\\pxi-10000,l10000,t10000;");
    EXPECT_EQ(list_contents(items, ListStyle::UpperLetter, 2.5), "\\pxi-2.5,l2.5,t2.5;A.\ta\\PB.\tb\\PC.\tc");
}

}  // namespace
}  // namespace quorvane::fonts::mtext::para
