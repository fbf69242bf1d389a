#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/io/dxf_read/layouts.hpp"
#include "quorvane/io/dxf_read/objects.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using objects::Objects;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;

// An OBJECTS section body gathered into a collection; the tags stay alive
// with it because the collection keeps views of them.
struct Gathered {
    read_test::Rec rec;
    Objects o;
    std::vector<document::LayoutRecord> layouts;
};

std::unique_ptr<Gathered> gather(const Pairs& records) {
    auto g = std::make_unique<Gathered>();
    g->rec = parse(records);
    document::read_objects(g->rec.all(), g->o, g->layouts);
    return g;
}

TEST(ReadDocObjects, DictionaryEntries) {
    struct Case {
        const char* what;
        Pairs records;
        std::map<std::string, std::string, std::less<>> names;
        std::vector<std::pair<std::string, std::string>> links;
    };
    const std::vector<Case> cases = {
        {"the last pending name takes the handle, which is upper-cased",
         {{0, "DICTIONARY"}, {5, "c"}, {3, "A"}, {3, "B"}, {350, " 1f "}},
         {{"1F", "B"}},
         {{"C", "1F"}}},
        {"an entry handle before any name gives nothing",
         {{0, "DICTIONARY"}, {5, "C"}, {350, "1F"}, {3, "A"}},
         {},
         {}},
        {"a name is used once; 360 counts as 350; names are kept untrimmed",
         {{0, "DICTIONARY"}, {5, "C"}, {3, " Groups "}, {360, "2A"}, {350, "2B"}},
         {{"2A", " Groups "}},
         {{"C", "2A"}}},
        {"the second dictionary renames the entry; both links stay",
         {{0, "DICTIONARY"}, {5, "C"}, {3, "First"}, {350, "2A"},
          {0, "DICTIONARY"}, {5, "D"}, {3, "Second"}, {350, "2a"}},
         {{"2A", "Second"}},
         {{"C", "2A"}, {"D", "2A"}}},
        {"a record without a handle is filed under the empty text",
         {{0, "DICTIONARY"}, {3, "A"}, {350, "2A"}},
         {{"2A", "A"}},
         {{"", "2A"}}},
        {"other spellings of the type name add nothing",
         {{0, "dictionary"}, {5, "C"}, {3, "A"}, {350, "2A"},
          {0, "ACDBDICTIONARYWDFLT"}, {5, "D"}, {3, "B"}, {350, "2B"}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto g = gather(c.records);
        EXPECT_EQ(g->o.entry_names, c.names);
        EXPECT_EQ(g->o.dict_links, c.links);
    }
}

TEST(ReadDocObjects, XrecordsKeepFirstPositionAndLastTags) {
    const auto g = gather({{0, "XRECORD"}, {5, "2a"}, {1, "first"},
                           {0, "XRECORD"}, {5, "10"}, {1, "other"},
                           {0, "XRECORD"}, {5, " 2A"}, {1, "second"}});
    EXPECT_EQ(g->o.xrecord_order, (std::vector<std::string>{"2A", "10"}));
    ASSERT_EQ(g->o.xrecords.size(), 2u);
    const auto tags = g->o.xrecords.at("2A");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1].text(), "second");
}

TEST(ReadDocObjects, XrecordText) {
    struct Case {
        const char* what;
        Pairs records;
        std::optional<std::string> text;
    };
    const Pairs root = {{0, "DICTIONARY"}, {5, "C"}, {3, "QUORVANE_X"}, {350, "2A"}};
    const std::vector<Case> cases = {
        {"groups 1 and 3 joined in order", root + Pairs{{0, "XRECORD"}, {5, "2A"}, {100, "AcDbXrecord"},
                                                        {1, "ab"}, {3, "cd"}, {70, "5"}, {1, "ef"}},
         "abcdef"},
        {"no text groups give the empty text", root + Pairs{{0, "XRECORD"}, {5, "2A"}, {100, "AcDbXrecord"}},
         ""},
        {"a missing XRECORD reads as absent", root + Pairs{{0, "XRECORD"}, {5, "2B"}, {1, "x"}}, std::nullopt},
        {"the name is compared exactly", Pairs{{0, "DICTIONARY"}, {5, "C"}, {3, "quorvane_x"}, {350, "2A"},
                                               {0, "XRECORD"}, {5, "2A"}, {1, "x"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gather(c.records)->o.xrecord_text("QUORVANE_X"), c.text);
    }
}

TEST(ReadDocObjects, ScalesFirstNameWinsUpToTheLimit) {
    Pairs records = {{0, "SCALE"}, {5, "1"}, {300, "1:2"}, {140, "1"}, {141, "2"},
                     {0, "SCALE"}, {5, "2"}, {300, "1:2"}, {140, "1"}, {141, "4"},
                     {0, "SCALE"}, {5, "3"}, {300, "bad"}, {140, "0"}, {141, "4"}};
    for (int k = 0; k < 1100; ++k) {
        records.push_back({0, "SCALE"});
        records.push_back({300, "s" + std::to_string(k)});
        records.push_back({140, "1"});
        records.push_back({141, "3"});
    }
    const auto g = gather(records);
    ASSERT_EQ(g->o.scales.size(), objects::MAX_SCALES);
    EXPECT_EQ(g->o.scales[0].name, "1:2");
    EXPECT_EQ(g->o.scales[0].drawing_units, 2.0);
    EXPECT_EQ(g->o.scales[1].name, "s0");
    EXPECT_EQ(g->o.scales.back().name, "s998");
}

TEST(ReadDocObjects, LayoutViewsAndCoordinateSystems) {
    const Pairs psview = {{1001, "QUORVANE"}, {1000, "PSVIEW"}, {1002, "{"}, {1010, "5"},
                          {1020, "6"},        {1030, "0"},      {1040, "7"},  {1002, "}"}};
    const Pairs no_height = {{1001, "QUORVANE"}, {1000, "PSVIEW"}, {1002, "{"}, {1010, "5"}, {1020, "6"},
                             {1002, "}"}};
    const Pairs frame = {{13, "1"}, {23, "2"}, {16, "0"}, {26, "1"}, {17, "-1"}, {345, " 4b "}};
    struct Case {
        const char* what;
        Pairs record;
        bool view;
        bool ucs;
    };
    const std::vector<Case> cases = {
        {"view and frame", Pairs{{0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "Sheet"}} + frame + psview, true, true},
        {"no 1040: frame only", Pairs{{0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "Sheet"}} + frame + no_height, false,
         true},
        {"13 and 16 only: no frame",
         Pairs{{0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "Sheet"}, {13, "1"}, {16, "1"}} + psview, true, false},
        {"no marker: nothing", Pairs{{0, "LAYOUT"}, {1, "Sheet"}} + frame + psview, false, false},
        {"no name: nothing", Pairs{{0, "LAYOUT"}, {100, "AcDbLayout"}} + frame + psview, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto g = gather(c.record);
        ASSERT_EQ(g->o.layout_views.size(), c.view ? 1u : 0u);
        ASSERT_EQ(g->o.layout_ucs.size(), c.ucs ? 1u : 0u);
        if (c.view) {
            EXPECT_EQ(g->o.layout_views[0], (objects::LayoutView{"Sheet", {5.0, 6.0}, 7.0}));
        }
        if (c.ucs) {
            const auto& u = g->o.layout_ucs[0];
            EXPECT_EQ(u.origin, (geom::Vec3{1.0, 2.0, 0.0}));
            EXPECT_EQ(u.x_axis, (geom::Vec3{0.0, 1.0, 0.0}));
            EXPECT_EQ(u.y_axis, (geom::Vec3{-1.0, 0.0, 0.0}));
            EXPECT_EQ(u.ucs, std::optional<std::string>{"4B"});
        }
    }
}

TEST(ReadDocObjects, WipeoutFrameLastRecordWins) {
    struct Case {
        Pairs records;
        std::optional<std::int64_t> frame;
    };
    const std::vector<Case> cases = {
        {{{0, "WIPEOUTVARIABLES"}, {70, "3"}}, std::nullopt},
        {{{0, "WIPEOUTVARIABLES"}, {70, "3"}, {0, "WIPEOUTVARIABLES"}, {70, "1"}}, 1},
        {{{0, "WIPEOUTVARIABLES"}, {70, "2"}, {0, "WIPEOUTVARIABLES"}}, std::nullopt},
        {{{0, "WIPEOUTVARIABLES"}, {70, "-1"}}, std::nullopt},
        {{{0, "WIPEOUTVARIABLES"}, {70, "0"}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(gather(c.records)->o.wipeout_frame, c.frame);
}

TEST(ReadDocObjects, StyleGroupAndAssociationRecordsAreKept) {
    const auto g = gather({{0, "GROUP"}, {5, "a1"}, {340, "1"},
                           {0, "TABLESTYLE"}, {5, "a2"},
                           {0, "MLEADERSTYLE"}, {5, "a3"},
                           {0, "DIMASSOC"}, {5, "a4"}, {330, "9"},
                           {0, "SORTENTSTABLE"}, {5, "a5"}, {100, "AcDbSortentsTable"}, {330, "1F"}, {331, "2"},
                           {5, "3"},
                           {0, "LINE"}, {5, "a6"}});
    ASSERT_EQ(g->o.groups.size(), 1u);
    EXPECT_EQ(g->o.groups[0].first, "A1");
    EXPECT_EQ(g->o.groups[0].second.size(), 2u);
    ASSERT_EQ(g->o.table_styles.size(), 1u);
    EXPECT_EQ(g->o.table_styles[0].first, "A2");
    ASSERT_EQ(g->o.mleader_styles.size(), 1u);
    EXPECT_EQ(g->o.mleader_styles[0].first, "A3");
    ASSERT_EQ(g->o.dim_assocs.size(), 1u);
    EXPECT_EQ(g->o.dim_assocs[0].size(), 2u);
    ASSERT_EQ(g->o.sort_tables.size(), 1u);
    EXPECT_EQ(g->o.sort_tables[0].owner, "1F");
}

TEST(ReadDocObjects, Owner) {
    struct Case {
        const char* what;
        Pairs tags;
        std::optional<std::string> owner;
    };
    const std::vector<Case> cases = {
        {"reactors skipped", {{102, "{ACAD_REACTORS"}, {330, "1A"}, {102, "}"}, {330, "2b"}}, "2B"},
        {"a subclass marker first ends the walk", {{100, "AcDbXrecord"}, {330, "2b"}}, std::nullopt},
        {"an opening brace after blanks", {{102, "  {ACAD_XDICTIONARY"}, {360, "5"}, {330, "7"}, {102, "}"}},
         std::nullopt},
        {"trimmed and upper-cased", {{5, "1"}, {330, " ab "}}, "AB"},
        {"none", {{5, "1"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rec = parse(c.tags);
        EXPECT_EQ(objects::owner(rec.all()), c.owner);
    }
}

}  // namespace
