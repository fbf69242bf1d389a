#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/records.hpp"
#include "quorvane/io/handle_issuer.hpp"
#include "raw_fixture.hpp"

namespace {

using namespace quorvane::io::dxf_raw;
using raw_test::parse;

Identities of(const raw_test::Stream& tables, const raw_test::Stream& blocks, const raw_test::Stream& objects) {
    const auto t = split(tables.tags());
    const auto b = split(blocks.tags());
    const auto o = split(objects.tags());
    return identities(t, b, o);
}

const auto kNone = parse("");

TEST(RawIdentities, TablesAndBlocks) {
    const auto tables = parse(
        "0 TABLE\n2 LAYER\n5 2\n"
        "0 LAYER\n5 10\n2 Walls\n"
        "0 LAYER\n5 11\n2  walls \n"
        "0 LAYER\n5 12\n2 \xC3\xA9" "bauche\n"
        "0 LAYER\n5 13\n"  // no name: no identity
        "0 ENDTAB\n5 14\n"
        "0 TABLE\n5 3\n");
    const auto blocks = parse(
        "0 ENDBLK\n5 1F\n"
        "0 BLOCK\n5 20\n2 *Model_Space\n"
        "0 LINE\n5 21\n"
        "0 ENDBLK\n5 22\n"
        "0 BLOCK\n5 10\n2 Dup\n"  // the table record keeps the handle
        "0 BLOCK\n5 23\n1001 APP\n2 Late\n");
    const Identities ids = of(tables, blocks, kNone);
    struct Case {
        std::string handle;
        std::optional<Identity> id;
    };
    const std::vector<Case> cases{
        {"2", Identity{"TABLE", "LAYER"}},
        {"3", Identity{"TABLE", ""}},
        {"10", Identity{"LAYER", "WALLS"}},
        {"11", Identity{"LAYER", "WALLS"}},
        {"12", Identity{"LAYER", "\xC3\xA9" "BAUCHE"}},
        {"13", std::nullopt},
        {"14", std::nullopt},
        {"1F", Identity{"ENDBLK", ""}},
        {"20", Identity{"BLOCK", "*MODEL_SPACE"}},
        {"21", std::nullopt},
        {"22", Identity{"ENDBLK", "*MODEL_SPACE"}},
        {"23", Identity{"BLOCK", ""}},
    };
    for (const auto& c : cases) {
        const Identity* got = identity_of(ids, c.handle);
        EXPECT_EQ(got ? std::optional<Identity>(*got) : std::nullopt, c.id) << c.handle;
    }
    // Handles are remembered in the order their records claimed them.
    EXPECT_EQ(ids.order, (std::vector<std::string>{"2", "10", "11", "12", "3", "1F", "20", "22", "23"}));
}

TEST(RawIdentities, RootDictionaryAndItsSubDictionaries) {
    const auto objects = parse(
        "0 DICTIONARY\n5 C\n3 ACAD_GROUP\n350 D\n3 acme_data\n350 F\n"
        "0 DICTIONARY\n5 D\n3 g1\n350 E\n"
        "0 GROUP\n5 E\n"
        "0 XRECORD\n5 F\n3 deeper\n350 40\n"
        "0 DICTIONARY\n5 D\n3 other\n350 41\n");  // a later duplicate does not win
    const Identities ids = of(kNone, kNone, objects);
    EXPECT_EQ(ids.at("C"), (Identity{"NOD", ""}));
    EXPECT_EQ(ids.at("D"), (Identity{"NOD", "ACAD_GROUP"}));
    EXPECT_EQ(ids.at("E"), (Identity{"NOD/ACAD_GROUP", "G1"}));
    EXPECT_EQ(ids.at("F"), (Identity{"NOD", "ACME_DATA"}));
    EXPECT_FALSE(ids.contains("40"));  // only dictionaries are looked into
    EXPECT_FALSE(ids.contains("41"));
    EXPECT_EQ(ids.order, (std::vector<std::string>{"C", "D", "E", "F"}));

    const auto xrecord_first = parse("0 XRECORD\n5 C\n0 DICTIONARY\n5 D\n3 A\n350 E\n");
    EXPECT_TRUE(of(kNone, kNone, xrecord_first).empty());
}

TEST(RawSeed, FindsTheGroupFiveAfterHandseed) {
    EXPECT_EQ(seed_index(parse("9 $HANDSEED\n9 $X\n5 1\n9 $HANDSEED\n5 400\n").tags()), 4u);
    EXPECT_EQ(seed_index(parse("9 $HANDSEED\n").tags()), std::nullopt);
    EXPECT_EQ(seed_index(parse("9 $handseed\n5 400\n").tags()), std::nullopt);
}

// Records merged into the written stream bring handles of their own: the
// write's issuer moves above the largest of them (the header's seed tag is a
// group 5 too) and never gives one of them out.
TEST(RawHandles, IssuerTakesTheHandlesOfWrittenTags) {
    struct Case {
        std::string groups;
        std::uint64_t first;
        std::vector<std::uint64_t> issued;
    };
    const std::vector<Case> cases{
        {"0 SECTION\n9 $HANDSEED\n5 400\n0 LINE\n5 2F0\n", 1, {0x401, 0x402}},
        {"0 SECTION\n9 $HANDSEED\n5 100\n0 LINE\n5 2F0\n", 1, {0x2F1}},
        {"0 LINE\n5 2F0\n", 0x500, {0x500, 0x501}},
        {"9 $HANDSEED\n5 zz\n0 LINE\n105 1A\n5 nope\n", 1, {0x1B}},
        {"", 1, {1, 2}},
        {"5 FFFFFFFFFFFFFFFF\n", 1, {0xFFFFFFFF00000000ULL, 0xFFFFFFFF00000001ULL}},
        {"5 FFFFFFFFFFFFFFFF\n5 FFFFFFFF00000000\n5 FFFFFFFF00000002\n", 1,
         {0xFFFFFFFF00000003ULL, 0xFFFFFFFF00000004ULL}},
    };
    for (const auto& c : cases) {
        const auto s = parse(c.groups);
        quorvane::io::HandleIssuer handles{c.first};
        handles.take_written(s.tags());
        for (std::uint64_t want : c.issued) EXPECT_EQ(handles.issue(), want) << c.groups;
    }
}

TEST(RawSplit, CutsAtGroupZero) {
    const auto s = parse("5 1\n0 A\n1 x\n2 y\n0 B\n0 C\n7 z\n");
    const auto recs = split(s.tags());
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].kind, "A");
    EXPECT_EQ(recs[0].start, 1u);
    EXPECT_EQ(recs[0].body.size(), 2u);
    EXPECT_TRUE(recs[1].body.empty());
    EXPECT_EQ(recs[2].start, 5u);
    EXPECT_EQ(recs[2].body.size(), 1u);
    EXPECT_TRUE(split(parse("").tags()).empty());
    EXPECT_EQ(split(parse("0 EOF\n").tags()).size(), 1u);
}

TEST(RawWrittenRecords, LabelsSections) {
    const auto s = parse(
        "0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n0 ENDTAB\n0 ENDSEC\n"
        "0 SECTION\n0 LAYER\n0 ENDSEC\n"
        "0 SECTION\n2 TABLES\n0 LAYER\n5 9\n0 ENDSEC\n"
        "0 EOF\n");
    const auto recs = written_records(s.tags());
    std::vector<std::pair<std::string, std::string>> got;
    for (const Rec& r : recs) got.emplace_back(r.section, r.kind);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"TABLES", "SECTION"}, {"TABLES", "TABLE"}, {"TABLES", "ENDTAB"}, {"TABLES", "ENDSEC"},
                       {"", "SECTION"}, {"", "LAYER"}, {"", "ENDSEC"},
                       {"TABLES", "SECTION"}, {"TABLES", "LAYER"}, {"TABLES", "ENDSEC"},
                       {"", "EOF"}}));
    EXPECT_EQ(recs[1].end, recs[1].start + 2);
    const auto tables = section_records(recs, s.tags(), "TABLES");
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[2].kind, "LAYER");
    EXPECT_EQ(tables[2].body.size(), 1u);
    EXPECT_EQ(section_records(recs, s.tags(), "").size(), 2u);  // the unnamed section's LAYER, and EOF

    EXPECT_TRUE(body(Rec{"", "X", 5, 3}, s.tags()).empty());
    EXPECT_TRUE(body(Rec{"", "X", 0, s.tags().size() + 1}, s.tags()).empty());
}

TEST(RawObjectRecords, ListsTableBlockAndObjectRecordsWithIdentities) {
    const auto s = parse(
        "0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n5 2\n0 LAYER\n5 10\n2 Walls\n0 ENDTAB\n0 ENDSEC\n"
        "0 SECTION\n2 BLOCKS\n0 BLOCK\n5 20\n2 B1\n0 LINE\n5 21\n0 ENDBLK\n5 22\n0 ENDSEC\n"
        "0 SECTION\n2 OBJECTS\n0 DICTIONARY\n5 C\n3 ACAD_GROUP\n350 D\n0 XRECORD\n330 C\n0 ENDSEC\n"
        "0 EOF\n");
    const auto recs = object_records(s.tags());
    std::vector<std::pair<std::string, std::optional<Identity>>> got;
    for (const auto& r : recs) got.emplace_back(r.kind, r.identity);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::optional<Identity>>>{
                       {"TABLE", Identity{"TABLE", "LAYER"}},
                       {"LAYER", Identity{"LAYER", "WALLS"}},
                       {"BLOCK", Identity{"BLOCK", "B1"}},
                       {"DICTIONARY", Identity{"NOD", ""}},
                       {"XRECORD", std::nullopt}}));
    EXPECT_EQ(recs[1].tags, (std::vector<quorvane::doc::RawTag>{{5, "10"}, {2, "Walls"}}));
}

}  // namespace
