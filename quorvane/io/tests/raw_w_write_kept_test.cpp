// Kept objects written as records, and kept extras merged into written records.
#include <gtest/gtest.h>

#include <functional>

#include "quorvane/io/dxf_raw/write_kept.hpp"
#include "raw_fixture.hpp"
#include "raw_w_fixture.hpp"

namespace {

using namespace quorvane;
using namespace raw_w_test;
namespace dr = io::dxf_raw;

// Kept objects 50 and 51 are written as 101 and 102; 52 is kept but dropped.
// Entity 30 is written; source handle 99 is the layer WALLS, written as 10.
struct Fixture {
    doc::Foreign store;
    dr::Map map{store, {{"50", "101"}, {"51", "102"}}, {"50", "51", "52"}, {{{"LAYER", "WALLS"}, "10"}}, {0x30}};

    Fixture() { store.dictionary_handles[doc::Handle{0x99}] = {"LAYER", "WALLS"}; }
};

TEST(RawWWriteKept, ObjectsAreWrittenWithTheirHandlesReIdentified) {
    struct Case {
        const char* name;
        const char* type;
        const char* tags;
        const char* expect;  // after the group-0 tag
    };
    const Case cases[] = {
        {"dictionary entries of objects not written go with their names", "DICTIONARY",
         "5 50\n330 C0\n100 AcDbDictionary\n3 A\n350 51\n3 B\n350 52\n3 C\n360 0\n",
         "5 101\n330 0\n100 AcDbDictionary\n3 A\n350 102\n"},
        {"handle groups with nothing written left out with their braces", "XRECORD",
         "5 50\n102 {ACAD_REACTORS\n330 77\n102 }\n102 {ACAD_XDICTIONARY\n360 52\n102 }\n100 AcDbXrecord\n",
         "5 101\n100 AcDbXrecord\n"},
        {"a group with a non-handle member written tag by tag", "XRECORD",
         "5 50\n102 {APP\n70 3\n330 51\n330 77\n102 }\n", "5 101\n102 {APP\n70 3\n330 102\n330 0\n102 }\n"},
        {"an unclosed group runs to the end", "XRECORD", "5 51\n102 {ACAD_REACTORS\n330 50\n330 30\n340 99\n",
         "5 102\n102 {ACAD_REACTORS\n340 101\n340 30\n340 10\n102 }\n"},
        {"an own handle without translation is written as 0", "XRECORD", "5 52\n100 AcDbXrecord\n1 text\n",
         "5 0\n100 AcDbXrecord\n1 text\n"},
        {"extended data handles are re-identified", "XRECORD", "5 50\n1001 APP\n1005 51\n1005 52\n1070 3\n",
         "5 101\n1001 APP\n1005 102\n1005 0\n1070 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        ostrel::dxf::TagList out;
        dr::object(fx.map, doc::ForeignObject{c.type, raw(c.tags), doc::Handle{0x50}}, out);
        EXPECT_EQ(dump(out.tags()), std::string("0 ") + c.type + "\n" + c.expect);
    }
}

TEST(RawWWriteKept, KeptExtrasMergedIntoWrittenRecords) {
    struct Case {
        const char* name;
        const char* section;
        const char* kind;
        const char* tags;
        std::function<void(doc::ForeignExtra&)> extra;
        const char* expect;
    };
    const Case cases[] = {
        {"a reactor the record has is not added twice", "ENTITIES", "LINE",
         "5 30\n330 1F\n102 {ACAD_REACTORS\n330 101\n102 }\n100 AcDbEntity\n8 0\n100 AcDbLine\n",
         [](doc::ForeignExtra& e) { e.reactors = {doc::Handle{0x50}, doc::Handle{0x51}}; },
         "5 30\n330 1F\n102 {ACAD_REACTORS\n330 101\n330 102\n102 }\n100 AcDbEntity\n8 0\n100 AcDbLine\n"},
        {"new reactor group after the handle, then the dictionary", "ENTITIES", "LINE",
         "5 30\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbLine\n",
         [](doc::ForeignExtra& e) {
             e.reactors = {doc::Handle{0x50}};
             e.xdict = doc::Handle{0x51};
         },
         "5 30\n102 {ACAD_REACTORS\n330 101\n102 }\n102 {ACAD_XDICTIONARY\n360 102\n102 }\n330 1F\n"
         "100 AcDbEntity\n8 0\n100 AcDbLine\n"},
        {"the dictionary goes after the record's own reactor group", "BLOCKS", "CIRCLE",
         "5 30\n102 {ACAD_REACTORS\n330 77\n102 }\n330 1F\n100 AcDbEntity\n",
         [](doc::ForeignExtra& e) { e.xdict = doc::Handle{0x51}; },
         "5 30\n102 {ACAD_REACTORS\n330 77\n102 }\n102 {ACAD_XDICTIONARY\n360 102\n102 }\n330 1F\n100 AcDbEntity\n"},
        {"a record with a dictionary of its own keeps it", "ENTITIES", "LINE",
         "5 30\n102 {ACAD_XDICTIONARY\n360 F0\n102 }\n330 1F\n",
         [](doc::ForeignExtra& e) { e.xdict = doc::Handle{0x51}; },
         "5 30\n102 {ACAD_XDICTIONARY\n360 F0\n102 }\n330 1F\n"},
        {"kept applications the record has are dropped whole; the rest goes first", "ENTITIES", "LINE",
         "5 30\n100 AcDbEntity\n1001 ACAD\n1000 a\n",
         [](doc::ForeignExtra& e) { e.xdata = raw("1001  acad \n1000 dropped\n1001 OTHER\n1005 50\n"); },
         "5 30\n100 AcDbEntity\n1001 OTHER\n1005 101\n1001 ACAD\n1000 a\n"},
        {"colour name after the matching true colour, render tags at the next subclass", "ENTITIES", "LINE",
         "5 30\n100 AcDbEntity\n8 0\n420 255\n100 AcDbLine\n10 0.0\n",
         [](doc::ForeignExtra& e) {
             e.color_book = std::pair<std::string, std::string>{"255", "RAL 1000"};
             e.common = raw("347 50\n");
         },
         "5 30\n100 AcDbEntity\n8 0\n420 255\n430 RAL 1000\n347 101\n100 AcDbLine\n10 0.0\n"},
        {"no second colour name", "ENTITIES", "LINE", "5 30\n100 AcDbEntity\n420 255\n430 Mine\n",
         [](doc::ForeignExtra& e) { e.color_book = std::pair<std::string, std::string>{"255", "RAL 1000"}; },
         "5 30\n100 AcDbEntity\n420 255\n430 Mine\n"},
        {"a table record without extended data gets the extras at its end", "TABLES", "LAYER",
         "5 10\n100 AcDbLayerTableRecord\n2 Walls\n70 0\n",
         [](doc::ForeignExtra& e) {
             e.common = raw("284 1\n");
             e.xdata = raw("1001 OTHER\n1000 x\n");
         },
         "5 10\n100 AcDbLayerTableRecord\n2 Walls\n70 0\n284 1\n1001 OTHER\n1000 x\n"},
        {"a group 0 in kept extended data is never written", "TABLES", "LAYER", "5 10\n",
         [](doc::ForeignExtra& e) { e.xdata = {{1001, "OTHER"}, {0, "LINE"}, {1000, "x"}}; },
         "5 10\n1001 OTHER\n1000 x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        doc::ForeignExtra extra;
        c.extra(extra);
        const raw_test::Stream s = raw_test::parse(c.tags);
        ostrel::dxf::TagList out;
        dr::record(fx.map, dr::Rec{c.section, c.kind, 0, 0}, s.tags(), &extra, nullptr, false, out);
        EXPECT_EQ(dump(out.tags()), c.expect);
    }
}

TEST(RawWWriteKept, InsertedRecordsTranslateTheirReferencesButNotTheirOwner) {
    Fixture fx;
    const raw_test::Stream s = raw_test::parse("5 40\n330 1F\n100 AcDbEntity\n340 50\n330 77\n");
    const std::vector<std::string> added{"7A", "0", "7a"};
    ostrel::dxf::TagList out;
    dr::record(fx.map, dr::Rec{"ENTITIES", "WIDGET", 0, 0}, s.tags(), nullptr, &added, false, out);
    EXPECT_EQ(dump(out.tags()),
              "5 40\n102 {ACAD_REACTORS\n330 7A\n102 }\n330 1F\n100 AcDbEntity\n340 101\n330 0\n");
}

TEST(RawWWriteKept, RootDictionaryGetsKeptEntriesItLacks) {
    Fixture fx;
    fx.store.root_entries = {{"ACAD_GROUP", doc::Handle{0x50}}, {"Mine", doc::Handle{0x51}},
                             {"GONE", doc::Handle{0x52}}};
    const raw_test::Stream s = raw_test::parse("5 C\n330 0\n100 AcDbDictionary\n3  acad_group \n350 D\n");
    ostrel::dxf::TagList out;
    dr::record(fx.map, dr::Rec{"OBJECTS", "DICTIONARY", 0, 0}, s.tags(), nullptr, nullptr, true, out);
    EXPECT_EQ(dump(out.tags()), "5 C\n330 0\n100 AcDbDictionary\n3  acad_group \n350 D\n3 Mine\n350 102\n");
}

}  // namespace
