#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/io/dxf_raw/tags.hpp"
#include "raw_fixture.hpp"

namespace {

using namespace quorvane::io::dxf_raw;
using ostrel::dxf::Tag;
using ostrel::dxf::ValueKind;
using quorvane::doc::Handle;
using quorvane::doc::RawTag;
using raw_test::parse;

TEST(RawNorm, CanonicalHandleTexts) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases{
        {"00ff", "FF"}, {" FF ", "FF"}, {"ff", "FF"},        {"0000", "0"},
        {" ab-1 ", "AB-1"}, {"", ""},   {"é1a", "é1A"},     {"10000000000000000", "10000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(norm(c.in), c.out) << "'" << c.in << "'";
}

TEST(RawHead, ReadsOwnHandleOwnerReactorsAndDictionary) {
    const auto s = parse(
        "0 LINE\n"
        "102 {ACAD_REACTORS\n"
        "330 00a\n"
        "330 B\n"
        "102 }\n"
        "5 01f\n"
        "102 {ACAD_XDICTIONARY\n"
        "360 1\n"
        "360 2\n"
        "102 }\n"
        "102 {ACAD_XDICTIONARY\n"
        "360 3\n"
        "102 }\n"
        "330 C\n"
        "5 99\n");
    const Head h = head(raw_test::body(s));
    EXPECT_EQ(h.reactors, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(h.owner, "C");  // the 330s inside the reactor group are not the owner
    EXPECT_EQ(h.handle, "1F");
    EXPECT_EQ(h.xdict, "1");
    EXPECT_TRUE(h.has_reactors);
}

TEST(RawHead, GroupsAreCaseSensitiveAndExtendedDataEndsTheHead) {
    const auto s = parse(
        "102 {acad_reactors\n"
        "330 A\n"
        "102 }\n"
        "1001 APP\n"
        "5 77\n"
        "102 {ACAD_REACTORS\n"
        "330 B\n");
    const Head h = head(s.tags());
    EXPECT_TRUE(h.reactors.empty());
    EXPECT_FALSE(h.has_reactors);
    EXPECT_FALSE(h.owner);
    EXPECT_FALSE(h.handle);
}

TEST(RawTag, TypesKeptValuesByGroupCode) {
    struct Case {
        int code;
        std::string value;
        ValueKind kind;
        std::string text;  // Tag::str of the result
    };
    const std::vector<Case> cases{
        {40, " 2.5 ", ValueKind::Real, "2.5"},
        {40, "abc", ValueKind::Str, "abc"},
        {40, "1e999", ValueKind::Str, "1e999"},
        {40, " nan ", ValueKind::Str, " nan "},
        {1041, "-1.5e2", ValueKind::Real, "-150.0"},
        {70, "+7", ValueKind::Int, "7"},
        {70, "7.0", ValueKind::Str, "7.0"},
        {70, "", ValueKind::Str, ""},
        {70, "-", ValueKind::Str, "-"},
        {70, "+-3", ValueKind::Str, "+-3"},
        {90, "99999999999999999999", ValueKind::Str, "99999999999999999999"},
        {420, " -12 ", ValueKind::Int, "-12"},
        {290, "2", ValueKind::Bool, "1"},
        {290, "0", ValueKind::Bool, "0"},
        {290, "yes", ValueKind::Str, "yes"},
        {310, " 0A1B ", ValueKind::Binary, "0A1B"},
        {1004, "zz", ValueKind::Binary, "zz"},
        {1, " text ", ValueKind::Str, " text "},
        {5, " 1a ", ValueKind::Str, " 1a "},
    };
    for (const auto& c : cases) {
        const RawTag kept{c.code, c.value};
        const Tag t = tag(kept);
        EXPECT_EQ(t.code, c.code);
        EXPECT_EQ(t.value.kind(), c.kind) << c.code << " '" << c.value << "'";
        EXPECT_EQ(t.str(), c.text) << c.code << " '" << c.value << "'";
    }
}

TEST(RawTag, StorageOverloadOutlivesTheKeptTag) {
    ostrel::dxf::TagList storage;
    Tag t;
    {
        const RawTag kept{1, std::string(100, 'x')};
        t = tag(kept, storage);
    }
    EXPECT_EQ(t.text(), std::string(100, 'x'));
}

TEST(RawEntries, PairsNamesWithTheHandleThatFollows) {
    struct Case {
        std::string groups;
        std::vector<std::pair<std::string, std::string>> want;
    };
    const std::vector<Case> cases{
        {"3 A\n3 B\n350 1f\n", {{"B", "1F"}}},
        {"350 1f\n", {}},
        {"3  Sp \n360 2\n3 X\n3 X\n350 3\n350 4\n", {{" Sp ", "2"}, {"X", "3"}}},
        {"3 A\n1001 APP\n350 1\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(entries(parse(c.groups).tags()), c.want) << c.groups;
}

TEST(RawIsProxy, ComparesTrimmedTypesIgnoringCase) {
    EXPECT_TRUE(is_proxy(" acad_proxy_entity "));
    EXPECT_TRUE(is_proxy("ACAD_PROXY_OBJECT"));
    EXPECT_FALSE(is_proxy("ACAD_PROXY"));
}

class RawMap : public ::testing::Test {
protected:
    RawMap() {
        foreign.dictionary_handles[Handle{0x10}] = {"LAYER", "WALLS"};
        foreign.dictionary_handles[Handle{0x11}] = {"LAYER", "GONE"};
        map.renames = {{"A0", "3F0"}};
        map.kept = {"A0", "A1"};
        map.names = {{{"LAYER", "WALLS"}, "2B"}};
        map.written = {0x20, 0xA1, 0x11};
    }
    quorvane::doc::Foreign foreign;
    Map map{foreign, {}, {}, {}, {}};
};

TEST_F(RawMap, GetRepointsEachKindOfTarget) {
    struct Case {
        std::string in;
        std::optional<std::string> out;
    };
    const std::vector<Case> cases{
        {"", "0"},          {" 0 ", "0"},         // the null handle stays null
        {"a0", "3F0"},                            // kept object under its new handle
        {"A1", std::nullopt},                     // kept but not written, even though `written` holds it
        {"010", "2B"},                            // table record through its identity
        {"11", std::nullopt},                     // referenced record whose identity was not written
        {"20", "20"},                             // entity written under its own handle
        {"21", std::nullopt},                     // names nothing in the file
        {"xyz", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(map.get(c.in), c.out) << "'" << c.in << "'";
}

TEST_F(RawMap, GroupRewritesHandleCodesOnly) {
    ostrel::dxf::TagList storage;
    struct Case {
        RawTag kept;
        ValueKind kind;
        std::string text;
    };
    const std::vector<Case> cases{
        {{340, "a0"}, ValueKind::Str, "3F0"}, {{1005, "10"}, ValueKind::Str, "2B"},
        {{330, "21"}, ValueKind::Str, "0"},   {{481, "20"}, ValueKind::Str, "20"},
        {{5, "a0"}, ValueKind::Str, "a0"},    {{310, "a0"}, ValueKind::Binary, "a0"},
        {{1071, "a0"}, ValueKind::Str, "a0"}, {{90, "12"}, ValueKind::Int, "12"},
    };
    for (const auto& c : cases) {
        const Tag t = map.group(c.kept, storage);
        EXPECT_EQ(t.code, c.kept.code);
        EXPECT_EQ(t.value.kind(), c.kind) << c.kept.code;
        EXPECT_EQ(t.str(), c.text) << c.kept.code;
    }
}

TEST_F(RawMap, HandleGroupKeepsLiveHandlesOrDisappears) {
    ostrel::dxf::TagList out;
    const std::vector<std::string> handles{"a0", "0", "21", "20", "a0"};
    map.handle_group(out, "ACAD_REACTORS", 330, handles);
    std::vector<std::pair<int, std::string>> got;
    for (const Tag& t : out) got.emplace_back(t.code, t.str());
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{
                       {102, "{ACAD_REACTORS"}, {330, "3F0"}, {330, "20"}, {330, "3F0"}, {102, "}"}}));

    ostrel::dxf::TagList none;
    const std::vector<std::string> dead{"21", "A1", "0"};
    map.handle_group(none, "ACAD_REACTORS", 330, dead);
    EXPECT_TRUE(none.empty());
}

}  // namespace
