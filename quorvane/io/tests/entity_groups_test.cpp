#include <gtest/gtest.h>

#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_entity_groups.hpp"
#include "quorvane/io/tests/write_entity_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace write_entity_test;
using K = doc::EntityKind;
using Strings = std::vector<std::string>;

TEST(WriteSingle, LineGroupsWithoutOwner) {
    const doc::Entity line = make(0x2A, doc::Line{{1, 2, 0}, {3, 4, 0}});
    const dxf_groups::EntityGroups g = dxf_groups::entity_groups(doc::Drawing::bare(), line);
    EXPECT_EQ(g.type, "LINE");
    const Pairs p = pairs_of(g.groups);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), (std::pair<int, std::string>{5, "2A"}));
    EXPECT_TRUE(values(p, 330).empty());
    EXPECT_TRUE(values(p, 67).empty());

    const auto back = dxf_groups::entity_from_groups("line", g.groups);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->second, line.kind);
}

TEST(WriteSingle, FollowingRecordsAreCutOff) {
    doc::Insert x;
    x.block = "B";
    doc::Attrib a;
    a.tag = "T";
    a.text.value = "v";
    x.attribs = {a};
    const dxf_groups::EntityGroups g = dxf_groups::entity_groups(doc::Drawing::bare(), make(0x30, x));
    EXPECT_EQ(g.type, "INSERT");
    const Pairs p = pairs_of(g.groups);
    EXPECT_TRUE(values(p, 0).empty());
    EXPECT_EQ(values(p, 2), (Strings{"B"}));
    EXPECT_EQ(values(p, 5), (Strings{"30"}));
}

TEST(WriteSingle, TextValuesCarryTabsAndCaretsBothWays) {
    doc::Text t;
    t.value = "a\tb^c";
    t.height = 1;
    const dxf_groups::EntityGroups g = dxf_groups::entity_groups(doc::Drawing::bare(), make(0x31, t));
    EXPECT_EQ(values(pairs_of(g.groups), 1), (Strings{"a\tb^c"}));
    const auto back = dxf_groups::entity_from_groups("Text", g.groups);
    ASSERT_TRUE(back);
    EXPECT_EQ(doc::kind_get<doc::Text>(back->second).value, "a\tb^c");
}

TEST(WriteSingle, ColumnsInTheOlderFormAndPaperSpace) {
    doc::MText m;
    m.contents = "x";
    m.width = 10;
    m.columns = doc::MTextColumns{doc::MTextColumnType::Dynamic, 2, 1, 0, false, {4, 5}, false};
    doc::Drawing d = doc::Drawing::bare();
    doc::Layout layout = doc::Layout::make("Sheet", 1);
    layout.paper.push(make(0x32, m));
    d.layouts.push_back(std::move(layout));

    const Pairs p = pairs_of(dxf_groups::entity_groups(d, make(0x32, m)).groups);
    EXPECT_TRUE(values(p, 101).empty());
    EXPECT_EQ(values(p, 75), (Strings{"2"}));
    EXPECT_EQ(values(p, 50).size(), 3u);  // the count, then the two heights
    EXPECT_EQ(values(p, 67), (Strings{"1"}));
    EXPECT_TRUE(values(pairs_of(dxf_groups::entity_groups(doc::Drawing::bare(), make(0x32, m)).groups), 67).empty());
}

// A rotated MText in columns, saved and reloaded twice, as one entity and in
// a release 2013 file: its rotation (group 50 too) stays out of the heights.
TEST(WriteSingle, RotatedColumnTextKeepsItsColumnsOverSavesAndReloads) {
    using CT = doc::MTextColumnType;
    struct Case {
        const char* what;
        doc::MTextColumns columns;
    };
    const std::vector<Case> cases{
        {"static", {CT::Static, 3, 1.5, 50.0, false, {}, false}},
        {"dynamic with heights of its own", {CT::Dynamic, 2, 1.0, 30.0, false, {20.0, 30.0}, false}},
    };
    dxf_write::ctx::WriteContext in_2013;
    in_2013.release = ostrel::dxf::version::Version::R2013;
    for (const Case& c : cases) {
        doc::MText m;
        m.contents = "x";
        m.height = 2.5;
        m.width = 10;
        m.rotation = PI / 6;
        m.columns = c.columns;
        doc::Entity single = make(0x34, m), file = single;
        for (int cycle = 1; cycle <= 2; ++cycle) {
            const auto back = dxf_groups::entity_from_groups("MTEXT", dxf_groups::entity_groups(doc::Drawing::bare(), single).groups);
            ASSERT_TRUE(back) << c.what;
            single.kind = back->second;
            const auto read = read_back(file, in_2013);
            ASSERT_TRUE(read) << c.what;
            file.kind = read->kind;
            for (const doc::Entity* e : {&single, &file}) {
                const auto& got = doc::kind_get<doc::MText>(e->kind);
                EXPECT_EQ(got.columns, m.columns) << c.what << ", cycle " << cycle;
                EXPECT_NEAR(got.rotation, m.rotation, 1e-12) << c.what << ", cycle " << cycle;
            }
        }
    }
}

TEST(WriteSingle, NothingWrittenGivesNoType) {
    doc::Unknown u;
    u.dxf_type = "THING";
    const dxf_groups::EntityGroups g = dxf_groups::entity_groups(doc::Drawing::bare(), make(0x33, u));
    EXPECT_TRUE(g.type.empty());
    EXPECT_TRUE(g.groups.empty());
}

}  // namespace
}  // namespace quorvane::io
