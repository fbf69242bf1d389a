#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "raw_read_fixture.hpp"

namespace {

using quorvane::doc::Handle;
using quorvane::doc::RawTag;
using namespace raw_test;

std::string fmt_hex(int v) { return fmt::format("{:X}", v); }

std::string root(const std::string& entries) { return "0 DICTIONARY\n5 C\n330 0\n" + entries; }

// Objects from 100 (hex) on, each owned by the next, the last by a foreign root
// entry: children before their owners, so one walk meets them all.
std::string chain(int length) {
    std::string out = root("3 ACME_CHAIN\n350 " + fmt_hex(0x100 + length - 1) + "\n");
    for (int i = 0; i < length; ++i) {
        const std::string owner = i + 1 < length ? fmt_hex(0x100 + i + 1) : "C";
        out += "0 XRECORD\n5 " + fmt_hex(0x100 + i) + "\n330 " + owner + "\n";
    }
    return out;
}

std::vector<std::uint64_t> range(std::uint64_t first, std::uint64_t count) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t i = 0; i < count; ++i) out.push_back(first + i);
    return out;
}

TEST(RawRetain, WhatIsKeptAndWhatIsDropped) {
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::uint64_t> kept;
        std::vector<std::pair<std::string, Handle>> root_entries;
    };
    const std::vector<Case> cases{
        {"groups are rebuilt by the drawing",
         root("3 ACAD_GROUP\n350 D\n") + "0 DICTIONARY\n5 D\n330 C\n3 G1\n350 E\n0 GROUP\n5 E\n330 D\n",
         {},
         {}},
        {"a foreign root entry is kept with what hangs below it",
         root("3 ACAD_MATERIAL\n350 D\n") + "0 DICTIONARY\n5 D\n330 C\n3 Global\n350 E\n0 MATERIAL\n5 E\n330 D\n",
         {0xD, 0xE},
         {{"ACAD_MATERIAL", Handle{0xD}}}},
        {"the program's own root entries are dropped in any case",
         root("3  quorvane_handseed \n350 D\n") + "0 XRECORD\n5 D\n330 C\n",
         {},
         {}},
        {"an object under the root that no entry names",
         root("") + "0 XRECORD\n5 D\n330 C\n",
         {},
         {}},
        {"a modelled entity's dictionary holding only a sort table",
         root("") + "0 DICTIONARY\n5 30\n330 20\n3 ACAD_SORTENTS\n360 31\n0 SORTENTSTABLE\n5 31\n330 30\n",
         {},
         {}},
        {"a modelled entity's dictionary with a foreign entry keeps it, not the sort table",
         root("") +
             "0 DICTIONARY\n5 30\n330 20\n3 ACAD_SORTENTS\n360 31\n3 ACME\n360 32\n"
             "0 SORTENTSTABLE\n5 31\n330 30\n0 XRECORD\n5 32\n330 30\n",
         {0x30, 0x32},
         {}},
        {"owned by a modelled entity other than as its dictionary", root("") + "0 XRECORD\n5 40\n330 20\n", {}, {}},
        {"owned by an entity of unknown kind", root("") + "0 XRECORD\n5 40\n330 21\n", {0x40}, {}},
        {"two objects owning each other", root("") + "0 XRECORD\n5 40\n330 41\n0 XRECORD\n5 41\n330 40\n", {}, {}},
        {"no owner, named with 360 by a kept dictionary",
         root("3 ACME\n350 D\n") + "0 DICTIONARY\n5 D\n330 C\n3 X\n360 E\n0 XRECORD\n5 E\n330 0\n0 XRECORD\n5 F\n",
         {0xD, 0xE},
         {{"ACME", Handle{0xD}}}},
        {"a later object repeating a handle, and one with an entity's handle",
         root("3 ACME\n350 D\n") + "0 XRECORD\n5 D\n330 C\n0 XRECORD\n5 00d\n330 C\n0 XRECORD\n5 20\n330 21\n",
         {0xD},
         {{"ACME", Handle{0xD}}}},
        {"handle texts 1a and 001A name one object",
         root("3 ACME\n350 1a\n") + "0 XRECORD\n5 001A\n330 c\n",
         {0x1A},
         {{"ACME", Handle{0x1A}}}},
        {"without a root dictionary objects hang only on their owners",
         "0 XRECORD\n5 C\n330 0\n0 XRECORD\n5 40\n330 21\n0 XRECORD\n5 41\n330 C\n",
         {0x40},
         {}},
        {"a chain of 64 objects is walked", chain(64), range(0x100, 64), {{"ACME_CHAIN", Handle{0x13F}}}},
        // The walk from 100 gives up on the 65th; that one, walked on its own, is kept.
        {"a chain of more than 64 objects is cut", chain(65), {0x140}, {{"ACME_CHAIN", Handle{0x140}}}},
        {"the owner of an orphan is settled over passes",
         root("3 ACAD_GROUP\n350 D\n3 ACME\n350 E\n") +
             "0 DICTIONARY\n5 D\n330 C\n3 A\n360 F\n0 DICTIONARY\n5 E\n330 C\n3 B\n360 F\n0 XRECORD\n5 F\n",
         {0xE, 0xF},
         {{"ACME", Handle{0xE}}}},
    };
    for (const auto& c : cases) {
        File f;
        f.entities = kEntities;
        f.objects = c.objects;
        const auto d = read_file(f);
        EXPECT_EQ(kept_handles(d), c.kept) << c.what;
        EXPECT_EQ(d.foreign->root_entries, c.root_entries) << c.what;
    }
}

TEST(RawRetain, KeptDictionaryOfAModelledEntityLosesTheRebuiltEntries) {
    File f;
    f.entities = kEntities;
    f.objects = root("") +
                "0 DICTIONARY\n5 30\n330 20\n3 ACAD_SORTENTS\n360 31\n3 ACME\n360 32\n3 acad_dimassoc \n3 LAST\n"
                "0 XRECORD\n5 32\n330 30\n";
    const auto d = read_file(f);
    ASSERT_FALSE(d.foreign->objects.empty());
    EXPECT_EQ(d.foreign->objects[0].kind, "DICTIONARY");
    // An excluded name with no handle after it goes alone.
    EXPECT_EQ(d.foreign->objects[0].tags,
              (std::vector<RawTag>{{5, "30"}, {330, "20"}, {3, "ACME"}, {360, "32"}, {3, "LAST"}}));
    EXPECT_EQ(d.foreign->extras.at(Handle{0x20}).xdict, Handle{0x30});
}

TEST(RawRetain, KeptObjectsKeepAllTheirExtendedData) {
    File f;
    f.objects = root("3 ACME\n350 D\n") + "0 XRECORD\n5 D\n330 C\n1001 QUORVANE\n1000 x\n1001 ACAD\n1070 1\n";
    const auto d = read_file(f);
    ASSERT_EQ(d.foreign->objects.size(), 1u);
    EXPECT_EQ(d.foreign->objects[0].tags.size(), 6u);
}

}  // namespace
