// Merging kept records into a written stream, as the DXF writer calls it.
#include <gtest/gtest.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/layout.hpp"
#include "quorvane/io/dxf_raw/merge.hpp"
#include "raw_fixture.hpp"
#include "raw_w_fixture.hpp"

namespace {

using namespace quorvane;
using namespace raw_w_test;
using io::dxf_raw::finish;

std::string merged(const std::string& text, const doc::Drawing& d, const io::dxf_raw::AddedReactors& added = {}) {
    raw_test::Stream s = raw_test::parse(text);
    io::HandleIssuer handles;
    finish(s.list, d, added, false, handles);
    return dump(s.list.tags());
}

doc::Drawing with_lines() {
    doc::Drawing d = bare();
    d.model.push(raw_test::line(0x30));
    d.model.push(raw_test::line(0x31));
    return d;
}

TEST(RawWMerge, NothingKeptLeavesTheStreamTagForTag) {
    struct Case {
        const char* name;
        void (*fill)(doc::Foreign&);
    };
    const Case cases[] = {
        {"empty store", [](doc::Foreign&) {}},
        {"only source identities and release",
         [](doc::Foreign& f) {
             f.reserved_handles[doc::Handle{0x10}] = {"LAYER", "WALLS"};
             f.source_version = "AC1032";
         }},
    };
    const std::string text = written(line_record("30") + line_record("31"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Drawing d = with_lines();
        c.fill(store_of(d));
        raw_test::Stream s = raw_test::parse(text);
        const std::vector<ostrel::dxf::Tag> before(s.list.begin(), s.list.end());
        io::HandleIssuer handles;
        finish(s.list, d, {}, true, handles);
        ASSERT_EQ(s.list.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(s.list[i], before[i]) << "tag " << i;
    }
}

// Unknown entities go back in their draw-order place, rebuilt with the handle,
// owner, layer and paper-space mark they have now.
TEST(RawWMerge, UnknownEntitiesWrittenBackInTheirPlace) {
    struct Case {
        const char* name;
        bool with_layout;            // a paper layout whose first entity (0x50) is written
        const char* expect_between;  // expected text from "0 WIDGET" up to the next written record
        const char* next;            // the line that follows the re-inserted record
    };
    const Case cases[] = {
        {"between two written lines", false,
         "0 WIDGET\n5 40\n330 1F\n100 AcDbEntity\n8 Walls\n100 AcDbWidget\n10 1.5\n", "0 LINE\n5 31\n"},
        {"after the last model entity, before the first paper entity", true,
         "0 WIDGET\n5 40\n330 1F\n100 AcDbEntity\n8 Walls\n100 AcDbWidget\n10 1.5\n", "0 LINE\n5 50\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Drawing d = bare();
        d.model.push(raw_test::line(0x30));
        doc::Entity widget = raw_test::unknown(
            0x40, "WIDGET",
            raw("5 9A\n330 77\n100 AcDbEntity\n8 Old\n102 {ACAD_REACTORS\n330 99\n102 }\n100 AcDbWidget\n"
                "10 1.5\n1001 ACAD\n1000 x\n"));
        widget.common.layer = "Walls";
        if (c.with_layout) {
            d.model.push(widget);
            doc::Layout layout = doc::Layout::make("Layout1", 1);
            layout.paper.push(raw_test::line(0x50));
            d.layouts.push_back(std::move(layout));
        } else {
            d.model.push(widget);
            d.model.push(raw_test::line(0x31));
        }
        const std::string entities = c.with_layout ? line_record("30") + line_record("50", "1B")
                                                   : line_record("30") + line_record("31");
        const std::string out = merged(written(entities), d);
        EXPECT_EQ(between(out, "0 WIDGET\n", c.next), c.expect_between) << out;
    }
}

TEST(RawWMerge, UnknownEntityOfTheFirstLayoutIsMarkedAsPaperSpace) {
    doc::Drawing d = bare();
    doc::Layout layout = doc::Layout::make("Layout1", 1);
    layout.paper.push(raw_test::line(0x50));
    layout.paper.push(raw_test::unknown(0x51, "WIDGET", raw("100 AcDbEntity\n8 0\n100 AcDbWidget\n")));
    layout.paper.push(raw_test::unknown(0x52, "GADGET", raw("40 2.0\n")));
    d.layouts.push_back(std::move(layout));
    const std::string out = merged(written(line_record("50", "1B")), d);
    EXPECT_EQ(between(out, "0 WIDGET\n", "0 ENDSEC"),
              "0 WIDGET\n5 51\n330 1B\n100 AcDbEntity\n67 1\n8 0\n100 AcDbWidget\n"
              "0 GADGET\n5 52\n330 1B\n67 1\n8 0\n40 2.0\n")
        << out;
}

TEST(RawWMerge, UnknownEntitiesInBlocksGoBeforeTheirEndblk) {
    doc::Drawing d = with_lines();
    auto door = std::make_shared<doc::Block>(doc::Block::make("door"));
    door->entities.push(raw_test::line(0x60));
    door->entities.push(raw_test::unknown(0x61, "WIDGET"));
    d.blocks.emplace("door", door);
    auto lost = std::make_shared<doc::Block>(doc::Block::make("NoRecord"));
    lost->entities.push(raw_test::unknown(0x62, "WIDGET"));
    d.blocks.emplace("NoRecord", lost);
    const std::string out = merged(written(line_record("30") + line_record("31")), d);
    EXPECT_EQ(between(out, "0 WIDGET\n", "0 ENDBLK"), "0 WIDGET\n5 61\n330 1E\n8 0\n");
    EXPECT_EQ(count(out, "0 WIDGET\n"), 1u) << "a block without a written block record gets nothing back";
}

TEST(RawWMerge, ForeignExtendedDataOfAnEntityRegistersItsApplication) {
    doc::Drawing d = bare();
    doc::Entity l = raw_test::line(0x30);
    l.common.xdata = raw("1001 Foo\n1000 one\n1001 FOO\n1070 2\n");
    d.model.push(l);
    const std::string out = merged(written(line_record("30")), d);
    EXPECT_NE(out.find("100 AcDbLine\n1001 Foo\n1000 one\n1001 FOO\n1070 2\n0 ENDSEC"), std::string::npos) << out;
    EXPECT_EQ(between(out, "0 APPID\n5 101", "0 ENDTAB"),
              "0 APPID\n5 101\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 FOO\n70 0\n");
    EXPECT_NE(out.find("2 APPID\n5 9\n330 0\n100 AcDbSymbolTable\n70 2\n"), std::string::npos);
    EXPECT_NE(out.find("9 $HANDSEED\n5 102\n"), std::string::npos) << "the seed passes the new APPID handle";
}

// A re-inserted entity gets its kept extension dictionary (written under a
// fresh handle) and the reactors the writer adds to it.
TEST(RawWMerge, ReinsertedEntityGetsItsExtensionDictionaryAndReactors) {
    doc::Drawing d = with_lines();
    d.model.push(raw_test::unknown(0x40, "WIDGET"));
    doc::Foreign& f = store_of(d);
    f.extras[doc::Handle{0x40}].xdict = doc::Handle{0x90};
    f.objects.push_back({"DICTIONARY", raw("5 90\n330 40\n100 AcDbDictionary\n"), doc::Handle{0x90}});
    const io::dxf_raw::AddedReactors added{{doc::Handle{0x40}, {"E5"}}};
    const std::string out = merged(written(line_record("30") + line_record("31")), d, added);
    EXPECT_EQ(between(out, "0 WIDGET\n", "0 ENDSEC"),
              "0 WIDGET\n5 40\n102 {ACAD_REACTORS\n330 E5\n102 }\n102 {ACAD_XDICTIONARY\n360 101\n102 }\n"
              "330 1F\n8 0\n");
    EXPECT_EQ(between(out, "0 DICTIONARY\n5 101", "0 ENDSEC"), "0 DICTIONARY\n5 101\n330 40\n100 AcDbDictionary\n");
}

// A kept object under a root entry the writer does not write goes in under a
// fresh handle; its pointer to a layer follows the layer's identity. When two
// written layers share that identity, the first written wins, every time.
TEST(RawWMerge, KeptObjectsReIdentifiedTheSameWayOnEverySave) {
    doc::Drawing d = with_lines();
    doc::Foreign& f = store_of(d);
    f.objects.push_back({"XRECORD", raw("5 50\n330 A\n100 AcDbXrecord\n340 99\n340 31\n340 77\n"), doc::Handle{0x50}});
    f.root_entries.emplace_back("MY_DATA", doc::Handle{0x50});
    f.dictionary_handles[doc::Handle{0xA}] = {"NOD", ""};
    f.dictionary_handles[doc::Handle{0x99}] = {"LAYER", "WALLS"};
    const std::string text = written(line_record("30") + line_record("31"));
    const std::string first = merged(text, d);
    EXPECT_EQ(first, merged(text, d));
    EXPECT_EQ(between(first, "0 XRECORD", "0 ENDSEC"),
              "0 XRECORD\n5 101\n330 C\n100 AcDbXrecord\n340 10\n340 31\n340 0\n");
    EXPECT_NE(first.find("3 ACAD_GROUP\n350 D\n3 MY_DATA\n350 101\n"), std::string::npos) << first;
}

}  // namespace
