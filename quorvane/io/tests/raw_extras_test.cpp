#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "quorvane/base/cow.hpp"
#include "quorvane/doc/store/block.hpp"
#include "quorvane/io/dxf_raw/extras.hpp"
#include "raw_read_fixture.hpp"

namespace {

using quorvane::doc::ForeignExtra;
using quorvane::doc::Handle;
using quorvane::doc::RawTag;
using namespace raw_test;
namespace raw = quorvane::io::dxf_raw;

// The applications of a kept extended-data list, in order.
std::vector<std::string> apps(const std::vector<RawTag>& xdata) {
    std::vector<std::string> out;
    for (const RawTag& t : xdata)
        if (t.code == 1001) out.push_back(t.value);
    return out;
}

std::string group(const std::string& app, int tags) {
    std::string out = "1001 " + app + "\n";
    for (int i = 1; i < tags; ++i) out += "1070 1\n";
    return out;
}

TEST(RawExtras, ExtendedDataKeptOnEntities) {
    struct Case {
        const char* what;
        std::string type;
        std::string xdata;
        std::vector<std::string> apps;
    };
    const std::vector<Case> cases{
        {"the program's own data is dropped", "LINE", "1001 QUORVANE\n1000 a\n1001 ACME\n1000 b\n", {"ACME"}},
        {"names are trimmed and matched in any case", "LINE", "1001  quorvane \n1000 a\n1001 acme\n", {"acme"}},
        {"ACAD is dropped on dimensions", "DIMENSION", "1001 ACAD\n1070 1\n1001 ACME\n", {"ACME"}},
        {"ACAD is kept on lines", "LINE", "1001 ACAD\n1070 1\n", {"ACAD"}},
        {"annotation, transparency and layer-standard data are modelled", "LINE",
         "1001 AcadAnnotative\n1070 1\n1001 ACCMTRANSPARENCY\n1071 5\n1001 AcAecLayerStandard\n1000 x\n1001 \n",
         {}},
        {"a brace left open", "LINE", "1001 A\n1002 {\n1000 x\n1001 B\n", {"B"}},
        {"a closing brace first", "LINE", "1001 A\n1002 }\n1002 {\n1001 B\n1002 {\n1002  } \n", {"B"}},
        {"a plain group inside extended data", "LINE", "1001 A\n1000 x\n8 0\n1001 B\n1000 y\n", {"B"}},
        {"a lone application name is kept", "LINE", "1001 A\n", {"A"}},
        {"groups of 2000 tags: eight fit the budget", "LINE",
         [] {
             std::string s;
             for (int i = 0; i < 10; ++i) s += group("G" + std::to_string(i), 2000);
             return s;
         }(),
         {"G0", "G1", "G2", "G3", "G4", "G5", "G6", "G7"}},
        {"each group is measured against what is kept", "LINE",
         group("A", 10000) + group("B", 10000) + group("C", 100), {"A", "C"}},
    };
    for (const auto& c : cases) {
        File f;
        f.entities = "0 " + c.type + "\n5 20\n100 AcDbEntity\n8 0\n" + c.xdata;
        const auto d = read_file(f);
        const auto* e = d.model.get(Handle{0x20});
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(apps(e->common.xdata), c.apps) << c.what;
        // Extended data goes to the entity, never into the stored extras.
        EXPECT_FALSE(d.foreign->extras.contains(Handle{0x20})) << c.what;
    }
}

TEST(RawExtras, BudgetCountsTheApplicationTag) {
    File f;
    f.entities = "0 LINE\n5 20\n" + group("A", 16384) + group("B", 1);
    const auto d = read_file(f);
    const auto& xdata = d.model.get(Handle{0x20})->common.xdata;
    EXPECT_EQ(xdata.size(), 16384u);
    EXPECT_EQ(apps(xdata), std::vector<std::string>{"A"});
}

TEST(RawExtras, RenderTagsColourBookAndLinksToKeptObjects) {
    File f;
    f.entities =
        "0 LINE\n5 20\n102 {ACAD_XDICTIONARY\n360 30\n102 }\n102 {ACAD_REACTORS\n330 40\n330 41\n330 0\n102 }\n"
        "100 AcDbEntity\n8 0\n284 1\n347 50\n420 255\n430 BOOK$RED\n100 AcDbLine\n347 51\n"
        "0 ACME_THING\n5 21\n100 AcDbEntity\n284 1\n420 255\n430 BOOK$RED\n1001 ACME\n";
    f.objects =
        "0 DICTIONARY\n5 C\n3 ACME\n350 41\n"
        "0 DICTIONARY\n5 30\n330 20\n3 ACME\n360 31\n0 XRECORD\n5 31\n330 30\n0 XRECORD\n5 41\n330 C\n";
    const auto d = read_file(f);
    ForeignExtra want;
    want.xdict = Handle{0x30};
    want.reactors = {Handle{0x41}};  // 40 is not kept
    want.common = {{284, "1"}, {347, "50"}};
    want.color_book = std::pair<std::string, std::string>{"255", "BOOK$RED"};
    EXPECT_EQ(d.foreign->extras.at(Handle{0x20}), want);
    // A raw entity writes its own tags back: only its extended data is taken.
    EXPECT_FALSE(d.foreign->extras.contains(Handle{0x21}));
    EXPECT_EQ(apps(d.model.get(Handle{0x21})->common.xdata), std::vector<std::string>{"ACME"});
}

// Past a few thousand lookups model space is asked through a table of its
// own: entities read before and after that point are treated alike, and an
// entity of an unmodelled kind still only gives up its extended data.
TEST(RawExtras, ManyEntitiesWithExtrasReadAlike) {
    constexpr std::uint64_t kLines = 5000;
    File f;
    quorvane::doc::Drawing built;
    for (std::uint64_t h = 0x1000; h < 0x1000 + kLines; ++h) {
        f.entities += fmt::format("0 LINE\n5 {:X}\n100 AcDbEntity\n284 1\n1001 ACME\n1000 x\n", h);
        built.model.push(line(h));
    }
    f.entities += "0 ACME_THING\n5 FFFFF\n100 AcDbEntity\n284 1\n1001 ACME\n";
    built.model.push(unknown(0xFFFFF, "ACME_THING"));
    const auto d = read_file(f, built);
    for (const std::uint64_t i : {std::uint64_t{0}, std::uint64_t{4095}, std::uint64_t{4096}, kLines - 1}) {
        const Handle h{0x1000 + i};
        EXPECT_EQ(apps(d.model.get(h)->common.xdata), std::vector<std::string>{"ACME"}) << i;
        EXPECT_EQ(d.foreign->extras.at(h).common, (std::vector<RawTag>{{284, "1"}})) << i;
    }
    EXPECT_FALSE(d.foreign->extras.contains(Handle{0xFFFFF}));
    EXPECT_EQ(apps(d.model.get(Handle{0xFFFFF})->common.xdata), std::vector<std::string>{"ACME"});
}

TEST(RawExtras, ExtraChoosesItsSliceByMode) {
    struct Case {
        const char* what;
        std::string type;
        std::string groups;
        raw::ExtraMode mode;
        std::vector<RawTag> common;
        bool book;
    };
    const std::vector<Case> cases{
        {"layer: the whole record", "LAYER", "5 10\n2 L\n347 50\n420 1\n430  \n1001 ACME\n347 99\n",
         raw::ExtraMode::Table, {{347, "50"}}, false},
        {"other table records keep no render tags", "STYLE", "5 10\n347 50\n420 1\n430 B\n",
         raw::ExtraMode::Table, {}, false},
        {"entity without subclass marker", "LINE", "5 10\n347 50\n420 1\n430 B\n", raw::ExtraMode::Entity, {},
         false},
        {"entity slice ends at extended data", "LINE", "5 10\n100  AcDbEntity \n420 1\n1001 A\n430 B\n",
         raw::ExtraMode::Entity, {}, false},
        {"the first 420 and 430 of the slice", "LINE", "100 AcDbEntity\n430 B\n420 1\n420 2\n430 C\n",
         raw::ExtraMode::Entity, {}, true},
    };
    for (const auto& c : cases) {
        const auto s = parse(c.groups);
        const ForeignExtra e = raw::extra(c.type, s.tags(), c.mode, false, {});
        EXPECT_EQ(e.common, c.common) << c.what;
        EXPECT_EQ(e.color_book.has_value(), c.book) << c.what;
        if (c.book) {
            EXPECT_EQ(*e.color_book, (std::pair<std::string, std::string>{"1", "B"}));
        }
    }
}

TEST(RawExtras, RecordExtrasByIdentity) {
    File f;
    f.tables =
        "0 TABLE\n2 LAYER\n5 2\n"
        "0 LAYER\n5 10\n2 Walls\n347 50\n420 255\n430 BOOK$RED\n1001 ACME\n1000 x\n1001 QUORVANE\n"
        "0 LAYER\n5 11\n2 walls\n347 51\n"  // same identity: the first record wins
        "0 LAYER\n5 12\n2 Plain\n420 255\n430  \n"
        "0 ENDTAB\n";
    f.blocks = "0 BLOCK\n5 60\n2 B1\n100 AcDbEntity\n347 52\n0 ENDBLK\n5 61\n";
    const auto d = read_file(f);
    const auto& extras = d.foreign->record_extras;
    ForeignExtra walls;
    walls.common = {{347, "50"}};
    walls.color_book = std::pair<std::string, std::string>{"255", "BOOK$RED"};
    walls.xdata = {{1001, "ACME"}, {1000, "x"}};
    EXPECT_EQ(extras.at({"LAYER", "WALLS"}), walls);
    EXPECT_FALSE(extras.contains({"LAYER", "PLAIN"}));  // a blank colour name keeps nothing
    EXPECT_EQ(extras.at({"BLOCK", "B1"}).common, (std::vector<RawTag>{{347, "52"}}));
    EXPECT_EQ(extras.size(), 2u);
}

TEST(RawExtras, FirstRecordOfAnEntityWinsAndSharedBlocksAreCopied) {
    auto d = drawing();
    auto block = quorvane::doc::Block::make("B1");
    block.entities.push(line(0x70));
    d.blocks.emplace("B1", std::make_shared<const quorvane::doc::Block>(std::move(block)));
    const auto earlier = d.blocks.at("B1");  // a copy of the drawing still holds this block

    File f;
    f.blocks = "0 BLOCK\n5 60\n2 B1\n0 LINE\n5 70\n1001 FIRST\n0 LINE\n5 20\n1001 IN_BLOCK\n0 ENDBLK\n5 61\n";
    f.entities = "0 LINE\n5 20\n1001 SECOND\n0 LINE\n5 77\n1001 NOT_BUILT\n";
    d = read_file(f, std::move(d));
    EXPECT_EQ(apps(d.model.get(Handle{0x20})->common.xdata), std::vector<std::string>{"IN_BLOCK"});
    EXPECT_EQ(apps(d.blocks.at("B1")->entities.get(Handle{0x70})->common.xdata), std::vector<std::string>{"FIRST"});
    EXPECT_TRUE(earlier->entities.get(Handle{0x70})->common.xdata.empty());
}

}  // namespace
