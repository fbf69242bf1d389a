#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_ext;
using doc::AssocSnap;
using doc::Handle;
using ext_test::make_tags;
using ext_test::own_record;
using ext_test::Pairs;
using ext_test::pairs_of;

TEST(ExtAssoc, RoundTripsEverySnapKind) {
    const std::vector<doc::DimAssoc> assoc = {
        {"defpt", Handle{0x2A}, AssocSnap::plain(AssocSnap::Kind::Start)},
        {"p13", Handle{0x2B}, AssocSnap::plain(AssocSnap::Kind::End)},
        {"p14", Handle{0x2C}, AssocSnap::plain(AssocSnap::Kind::Mid)},
        {"p15", Handle{0x2D}, AssocSnap::plain(AssocSnap::Kind::Center)},
        {"p16", Handle{0x2E}, AssocSnap::on_circle(0.75)},
        {"p13", Handle{0xFFFF}, AssocSnap::intersection(Handle{0x1F})},
        {"p14", Handle{0x30}, AssocSnap::vertex(7)},
    };
    const TagList tags = assoc_xdata(assoc);
    EXPECT_EQ(pairs_of(tags.tags().first(8)),
              (Pairs{{1000, "ASSOC"}, {1002, "{"}, {1002, "{"}, {1000, "defpt"}, {1005, "2A"}, {1070, "0"},
                     {1002, "}"}, {1002, "{"}}));
    EXPECT_EQ(read_assoc(own_record(tags)), assoc);
    EXPECT_TRUE(assoc_xdata({}).empty());
}

TEST(ExtAssoc, VertexIndexIsWrittenWithinInt32) {
    const std::vector<doc::DimAssoc> assoc = {{"defpt", Handle{1}, AssocSnap::vertex(3000000000ULL)}};
    const TagList tags = assoc_xdata(assoc);
    EXPECT_EQ(tags[tags.size() - 3].code, 1071);
    EXPECT_EQ(tags[tags.size() - 3].value.as_i64(), 2147483647);
}

TEST(ExtAssoc, UnusableGroupsAreDroppedAndTheOthersKept) {
    struct Case {
        const char* what;
        Pairs group;
    };
    const std::vector<Case> bad = {
        {"point name in capitals", {{1000, "DEFPT"}, {1005, "2A"}, {1070, "0"}}},
        {"no point name", {{1005, "2A"}, {1070, "0"}}},
        {"no usable handle", {{1000, "p13"}, {1005, "xyz"}, {1070, "0"}}},
        {"no kind", {{1000, "p13"}, {1005, "2A"}}},
        {"kind above 6", {{1000, "p13"}, {1005, "2A"}, {1070, "7"}}},
        {"onCircle without angle", {{1000, "p13"}, {1005, "2A"}, {1070, "4"}}},
        {"intersection with one handle", {{1000, "p13"}, {1005, "2A"}, {1070, "5"}}},
        {"vertex without index", {{1000, "p13"}, {1005, "2A"}, {1070, "6"}}},
        {"negative vertex index", {{1000, "p13"}, {1005, "2A"}, {1070, "6"}, {1071, "-1"}}},
    };
    const Pairs good{{1002, "{"}, {1000, " p16 "}, {1005, "10"}, {1070, "1"}, {1002, "}"}};
    for (const Case& c : bad) {
        Pairs body{{1000, "ASSOC"}, {1002, "{"}, {1002, "{"}};
        body.insert(body.end(), c.group.begin(), c.group.end());
        body.emplace_back(1002, "}");
        body.insert(body.end(), good.begin(), good.end());
        body.emplace_back(1002, "}");
        const auto got = read_assoc(own_record(make_tags(body)));
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0], (doc::DimAssoc{"p16", Handle{0x10}, AssocSnap::plain(AssocSnap::Kind::End)})) << c.what;
    }
}

TEST(ExtAssoc, StopsAt4096Associations) {
    Pairs body{{1000, "ASSOC"}, {1002, "{"}};
    for (int i = 0; i < 5000; ++i) {
        body.insert(body.end(), {{1002, "{"}, {1000, "p13"}, {1005, "2A"}, {1070, "0"}, {1002, "}"}});
    }
    body.emplace_back(1002, "}");
    EXPECT_EQ(read_assoc(own_record(make_tags(body))).size(), 4096u);
}

doc::DimMarks full_marks() {
    doc::DimMarks m;
    m.jog_line = geom::Vec3{1, 2, 3};
    m.jogged = doc::JoggedRadius{{4, 5, 6}, {7, 8, 9}};
    m.breaks = {{{1, 1, 0}, 0.5, true}, {{2, 2, 0}, 0.25, false}};
    m.inspect = doc::Inspection{2, "LBL", "100%"};
    return m;
}

TEST(ExtMarks, RoundTripsWithoutTheObliqueAngle) {
    doc::DimMarks m = full_marks();
    m.oblique = 0.5;
    const doc::DimMarks back = read_marks(own_record(marks_xdata(m)));
    m.oblique.reset();
    EXPECT_EQ(back, m);

    doc::DimMarks only_oblique;
    only_oblique.oblique = 1.0;
    EXPECT_TRUE(marks_xdata(only_oblique).empty());
    EXPECT_TRUE(marks_xdata({}).empty());
}

TEST(ExtMarks, BreaksAreWrittenUpTo512AndNonFiniteValuesAsZero) {
    doc::DimMarks m;
    for (int i = 0; i < 600; ++i) m.breaks.push_back({{double(i), 0, 0}, 1.0, false});
    m.breaks[0].at.x = std::numeric_limits<double>::quiet_NaN();
    const TagList tags = marks_xdata(m);
    std::size_t breaks = 0;
    for (const Tag& t : tags) breaks += t.code == 1000 && t.text() == "BREAK";
    EXPECT_EQ(breaks, 512u);
    EXPECT_EQ(tags[3].value.real_value(), 0.0);
}

TEST(ExtMarks, UnusableItemsAreSkipped) {
    struct Case {
        const char* what;
        Pairs items;
        std::size_t breaks;
        bool jogged, jog_line, inspect;
    };
    const std::vector<Case> cases = {
        {"break of size 0", {{1000, "BREAK"}, {1010, "1"}, {1020, "2"}, {1030, "0"}, {1040, "0"}}, 0, false, false, false},
        {"break without auto", {{1000, "BREAK"}, {1010, "1"}, {1020, "2"}, {1030, "0"}, {1040, "1"}}, 1, false, false, false},
        {"break cut by the end", {{1000, "BREAK"}, {1010, "1"}, {1020, "2"}}, 0, false, false, false},
        {"names in lower case", {{1000, "jogline"}, {1010, "1"}, {1020, "2"}, {1030, "3"}}, 0, false, false, false},
        {"jogged missing its jog", {{1000, "JOGGED"}, {1010, "1"}, {1020, "2"}, {1030, "3"}}, 0, false, false, false},
        {"inspect shape 3", {{1000, "INSPECT"}, {1070, "3"}, {1000, "a"}, {1000, "b"}}, 0, false, false, false},
        {"inspect shape 0", {{1000, "INSPECT"}, {1070, "0"}, {1000, "a"}, {1000, "b"}}, 0, false, false, true},
        {"jogline with padded name", {{1000, " JOGLINE"}, {1010, "1"}, {1020, "2"}, {1030, "3"}}, 0, false, false, false},
    };
    for (const Case& c : cases) {
        Pairs body{{1000, "MARKS"}, {1002, "{"}};
        body.insert(body.end(), c.items.begin(), c.items.end());
        body.emplace_back(1002, "}");
        const doc::DimMarks m = read_marks(own_record(make_tags(body)));
        EXPECT_EQ(m.breaks.size(), c.breaks) << c.what;
        EXPECT_EQ(m.jogged.has_value(), c.jogged) << c.what;
        EXPECT_EQ(m.jog_line.has_value(), c.jog_line) << c.what;
        EXPECT_EQ(m.inspect.has_value(), c.inspect) << c.what;
        EXPECT_FALSE(m.oblique) << c.what;
    }
}

TEST(ExtMarks, LongInspectionTextsAreCutWithinOneGroup) {
    doc::DimMarks m;
    std::string label;
    for (int i = 0; i < 200; ++i) label += "\xc3\xa9";  // 200 x U+00E9
    m.inspect = doc::Inspection{1, label, "ok"};
    const TagList tags = marks_xdata(m);
    const std::string_view written = tags[4].text();
    EXPECT_LE(written_length(written), 255u);
    EXPECT_EQ(written.size(), 36u * 2);  // whole characters only
}

TEST(ExtArcLen, RoundTripAndMissingGroups) {
    EXPECT_EQ(read_arclen(own_record(arclen_xdata({1.5, -2, 3}))), (geom::Vec3{1.5, -2, 3}));
    const auto no_z = own_record(make_tags({{1000, "ARCLEN"}, {1002, "{"}, {1010, "1"}, {1020, "2"}, {1002, "}"}}));
    EXPECT_EQ(read_arclen(no_z), (geom::Vec3{1, 2, 0}));
    const auto no_y = own_record(make_tags({{1000, "ARCLEN"}, {1002, "{"}, {1010, "1"}, {1002, "}"}}));
    EXPECT_FALSE(read_arclen(no_y));
}

TEST(ExtViewport, FrozenLayersAndColoursRoundTrip) {
    const std::vector<std::string> frozen = {"Walls", " spaced ", ""};
    EXPECT_EQ(read_frozen(own_record(frozen_xdata(frozen))), frozen);

    const std::vector<doc::LayerColor> colors = {
        {"A", color::Color::by_layer()}, {"B", color::Color::index(1)}, {"C", color::Color::index(42)},
        {"D", color::Color::true_color(10, 20, 30)}};
    EXPECT_EQ(read_layer_colors(own_record(layer_colors_xdata(colors))), colors);

    const auto odd = own_record(make_tags({{1000, "VPCOLORS"}, {1002, "{"}, {1000, "A"}, {1000, "Nocolour"},
                                           {1000, "B"}, {1000, "Red"}, {1000, "C"}, {1002, "}"}}));
    EXPECT_EQ(read_layer_colors(odd), (std::vector<doc::LayerColor>{{"B", color::Color::index(1)}}));
}

TEST(ExtViewport, PaperView) {
    struct Case {
        Pairs tags;
        bool paper;
    };
    const std::vector<Case> cases = {
        {{{1001, "QUORVANE"}, {1000, " PaperView "}}, true},
        {{{1001, "QUORVANE"}, {1070, "1"}, {1000, "PAPERVIEW"}}, true},
        {{{1001, "QUORVANE"}, {1000, "VPFROZEN"}, {1000, "PAPERVIEW"}}, false},
        {{{1001, "ACAD"}, {1000, "PAPERVIEW"}}, false},
        {{{1001, "QUORVANE"}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_paper_view(make_tags(c.tags)), c.paper) << pairs_of(make_tags(c.tags)).size();
}

TEST(ExtUcs, UsableAxes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        geom::Vec3 x, y;
        bool usable;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}, true},
        {{1e300, 0, 0}, {0, 1e300, 0}, true},
        {{1, 0, 0}, {2, 0, 0}, false},
        {{0, 0, 0}, {0, 1, 0}, false},
        {{1, nan, 0}, {0, 1, 0}, false},
        {{1e-13, 0, 0}, {0, 1, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(usable_axes(c.x, c.y), c.usable) << c.x.x << " " << c.y.y;
}

TEST(ExtUcs, NamedUcsMatchesNameIgnoringCaseAndFrameWithinTolerance) {
    const std::vector<doc::Ucs> table = {
        {"FRONT", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {"TOP", {10, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    EXPECT_EQ(named_ucs(table, " top ", {10, 1e-10, 0}, {1, 0, 0}, {0, 1, 0}), &table[1]);
    EXPECT_EQ(named_ucs(table, "top", {10, 1e-8, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
    EXPECT_EQ(named_ucs(table, "top", {10, 0, 0}, {1, 1e-6, 0}, {0, 1, 0}), nullptr);
    EXPECT_EQ(named_ucs(table, "   ", {10, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
    EXPECT_EQ(named_ucs(table, "TOPS", {10, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
    EXPECT_EQ(named_ucs({}, "TOP", {10, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
}

}  // namespace
}  // namespace quorvane::io
