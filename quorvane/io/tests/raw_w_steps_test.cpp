// The steps around the merge: APPID records, the handle seed, the data-store
// section, the placement plan of unknown entities and class numbers.
#include <gtest/gtest.h>

#include "quorvane/doc/plot/layout.hpp"
#include "quorvane/io/dxf_raw/appids.hpp"
#include "quorvane/io/dxf_raw/data_store.hpp"
#include "quorvane/io/dxf_raw/extras_out.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/placement.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"
#include "raw_fixture.hpp"
#include "raw_w_fixture.hpp"

namespace {

using namespace quorvane;
using namespace raw_w_test;
namespace dr = io::dxf_raw;

std::string appid_table(const std::string& records, const char* count = "70 1\n") {
    return "0 SECTION\n2 TABLES\n0 TABLE\n2 APPID\n5 9\n330 0\n100 AcDbSymbolTable\n" + std::string(count) +
           "0 APPID\n5 12\n330 9\n2 ACAD\n70 0\n" + records + "0 ENDTAB\n0 ENDSEC\n";
}

TEST(RawWSteps, ApplicationsOfExtendedDataGetAppidRecords) {
    struct Case {
        const char* name;
        std::string stream;
        const char* expect_added;  // the records before ENDTAB, after the ACAD one
        const char* expect_count;
    };
    const std::string entities = "0 SECTION\n2 ENTITIES\n0 LINE\n5 30\n";
    const Case cases[] = {
        {"one record for Foo and FOO, spelt as last written",
         appid_table("") + entities + "1001 Foo\n1001 FOO \n0 ENDSEC\n",
         "0 APPID\n5 31\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 FOO\n70 0\n", "70 2\n"},
        {"an application registered in another case gets none", appid_table("") + entities + "1001 acad\n0 ENDSEC\n",
         "", "70 1\n"},
        {"two applications in name order, each with its own handle",
         appid_table("") + entities + "1001 Zeta\n1001 alpha\n0 ENDSEC\n",
         "0 APPID\n5 31\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 alpha\n70 0\n"
         "0 APPID\n5 32\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 Zeta\n70 0\n",
         "70 3\n"},
        {"a table without a count gets its records but no count", appid_table("", "") + entities + "1001 X\n0 ENDSEC\n",
         "0 APPID\n5 31\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 X\n70 0\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raw_test::Stream s = raw_test::parse(c.stream);
        io::HandleIssuer handles;
        dr::add_appids(s.list, handles);
        const std::string out = dump(s.list.tags());
        EXPECT_EQ(between(out, "0 APPID\n5 12\n", "0 ENDTAB"),
                  std::string("0 APPID\n5 12\n330 9\n2 ACAD\n70 0\n") + c.expect_added);
        EXPECT_EQ(between(out, "100 AcDbSymbolTable\n", "0 APPID"), std::string("100 AcDbSymbolTable\n") + c.expect_count);
    }
}

TEST(RawWSteps, AppidsNeedATableAndItsEnd) {
    for (const char* text : {"0 SECTION\n2 ENTITIES\n0 LINE\n5 30\n1001 X\n0 ENDSEC\n",
                             "0 SECTION\n2 TABLES\n0 TABLE\n2 APPID\n5 9\n70 0\n0 ENDSEC\n1001 X\n"}) {
        raw_test::Stream s = raw_test::parse(text);
        const std::string before = dump(s.list.tags());
        io::HandleIssuer handles;
        dr::add_appids(s.list, handles);
        EXPECT_EQ(dump(s.list.tags()), before);
    }
}

TEST(RawWSteps, HandleSeedRisesAboveEveryHandle) {
    struct Case {
        const char* name;
        const char* stream;
        const char* expect_seed;
    };
    const Case cases[] = {
        {"below the largest handle", "9 $HANDSEED\n5 100\n0 LINE\n5 2F0\n0 X\n105 1A\n", "5 2F1\n"},
        {"above every handle it still counts itself", "9 $HANDSEED\n5 400\n0 LINE\n5 2F0\n", "5 401\n"},
        {"an unreadable seed is replaced", "9 $HANDSEED\n5 ZZZ\n0 LINE\n5 2F0\n", "5 2F1\n"},
        {"the largest handle stays the largest", "9 $HANDSEED\n5 1\n0 LINE\n5 FFFFFFFFFFFFFFFF\n",
         "5 FFFFFFFFFFFFFFFF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raw_test::Stream s = raw_test::parse(c.stream);
        dr::raise_seed(s.list);
        EXPECT_EQ(between(dump(s.list.tags()), "9 $HANDSEED\n", "0 LINE").substr(12), c.expect_seed);
    }
    raw_test::Stream none = raw_test::parse("9 $ACADVER\n1 AC1032\n0 LINE\n5 2F0\n");
    dr::raise_seed(none.list);
    EXPECT_EQ(dump(none.list.tags()), "9 $ACADVER\n1 AC1032\n0 LINE\n5 2F0\n");
}

TEST(RawWSteps, DataStoreSectionWrittenForItsWrittenEntities) {
    const char* const head = "70 2\n";
    const char* const schema = "0 ACDSSCHEMA\n90 0\n1 AcDb3DSolid_ASM_Data\n";
    struct Case {
        const char* name;
        int release;  // 3 is 2010, 4 is 2013
        std::string kept;
        const char* stream;
        std::string expect_section;  // empty: the stream is unchanged
    };
    const std::string rec30 = "0 AcDsRecord\n90 1\n2 AcDbDs::ID\n280 10\n320 001e\n";
    const Case cases[] = {
        {"release 2010 never gets the section", 3, head + std::string(schema) + rec30,
         "0 SOLID3D\n5 1E\n0 EOF\n", ""},
        {"a record whose 320 is in lower case with leading zeros matches", 4, head + std::string(schema) + rec30,
         "0 SOLID3D\n5 1E\n0 EOF\n",
         "0 SECTION\n2 ACDSDATA\n70 2\n0 ACDSSCHEMA\n90 0\n1 AcDb3DSolid_ASM_Data\n"
         "0 AcDsRecord\n90 1\n2 AcDbDs::ID\n280 10\n320 001e\n0 ENDSEC\n"},
        {"only erased entities: not even the schema is written", 5, head + std::string(schema) + rec30,
         "0 SOLID3D\n5 2E\n0 EOF\n", ""},
        {"a handle only in group 105 is not written", 4, head + std::string(schema) + rec30,
         "0 DIMSTYLE\n105 1E\n0 EOF\n", ""},
        {"the record kind in upper case with blanks counts; a longer kind does not", 4,
         std::string(head) + "0  ACDSRECORD \n320 1E\n0 AcDsRecordX\n320 99\n0 AcDsRecord\n90 7\n",
         "0 SOLID3D\n5 1E\n0 EOF\n",
         "0 SECTION\n2 ACDSDATA\n70 2\n0  ACDSRECORD \n320 1E\n0 AcDsRecordX\n320 99\n0 ENDSEC\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Drawing d = bare();
        store_of(d).data_store = raw(c.kept);
        raw_test::Stream s = raw_test::parse(c.stream);
        const std::string before = dump(s.list.tags());
        dr::data_store(s.list, d, c.release > 3);
        const std::string out = dump(s.list.tags());
        if (c.expect_section.empty()) {
            EXPECT_EQ(out, before);
        } else {
            EXPECT_EQ(between(out, "0 SECTION\n2 ACDSDATA", "0 EOF"), c.expect_section);
            EXPECT_TRUE(out.ends_with("0 ENDSEC\n0 EOF\n"));
        }
    }
}

TEST(RawWSteps, DataStoreGoesBeforeTheLastEof) {
    doc::Drawing d = bare();
    store_of(d).data_store = raw("0 AcDsRecord\n320 1E\n");
    ostrel::dxf::TagList tags;
    for (const auto& [code, text] : {std::pair{0, "SOLID3D"}, {5, "1E"}, {0, "EOF"}, {0, "EOF"}}) tags.push_str(code, text);
    dr::data_store(tags, d, true);
    EXPECT_EQ(dump(tags.tags()),
              "0 SOLID3D\n5 1E\n0 EOF\n0 SECTION\n2 ACDSDATA\n0 AcDsRecord\n320 1E\n0 ENDSEC\n0 EOF\n");
}

TEST(RawWSteps, PlanHasOneEntryPerSpace) {
    doc::Drawing d = bare();
    for (std::uint32_t i = 0; i < 3; ++i) d.layouts.push_back(doc::Layout::make("L" + std::to_string(i), i + 1));
    d.blocks.emplace("door", std::make_shared<doc::Block>(doc::Block::make("door")));
    const raw_test::Stream s = raw_test::parse(
        "0 SECTION\n2 BLOCKS\n"
        "0 BLOCK\n2 *Paper_Space1\n0 ENDBLK\n5 A1\n0 BLOCK\n2 DOOR\n0 ENDBLK\n5 A2\n0 ENDSEC\n"
        "0 SECTION\n2 ENTITIES\n0 ENDSEC\n");
    const auto recs = dr::written_records(s.tags());
    const dr::Names names{{{"BLOCK_RECORD", "*MODEL_SPACE"}, "1F"},
                           {{"BLOCK_RECORD", "*PAPER_SPACE1"}, "B1"},
                           {{"BLOCK_RECORD", "DOOR"}, "1E"}};
    const dr::Placement plan = dr::plan_unknown(recs, s.tags(), names, d);
    ASSERT_EQ(plan.entries.size(), 5u);
    const std::size_t end = 13;  // the ENTITIES end marker
    const std::size_t endblk1 = 4, endblk2 = 8;
    struct Expect {
        std::optional<std::size_t> position;
        std::optional<std::string> owner;
        bool paper;
        const char* section;
    };
    const Expect expect[] = {{end, "1F", false, "ENTITIES"},
                             {end, std::nullopt, true, "ENTITIES"},
                             {std::nullopt, std::nullopt, true, "BLOCKS"},
                             {endblk1, "B1", true, "BLOCKS"},
                             {endblk2, "1E", false, "BLOCKS"}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.entries[i].position, expect[i].position);
        EXPECT_EQ(plan.entries[i].owner, expect[i].owner);
        EXPECT_EQ(plan.entries[i].paper, expect[i].paper);
        EXPECT_EQ(plan.entries[i].section, expect[i].section);
    }
}

TEST(RawWSteps, ProxyClassNumbersTranslateToTheWrittenClasses) {
    struct Case {
        const char* name;
        bool keep_order;
        std::size_t kept_classes;
        std::optional<std::int64_t> source;
        std::optional<std::int64_t> expect;
    };
    const Case cases[] = {
        {"order kept, beyond the kept classes", true, 3, 503, std::nullopt},
        {"order kept, within them the number stays", true, 4, 503, 503},
        {"by name: the fourth source class is written as 507", false, 0, 503, 507},
        {"by name: a class the writer does not have", false, 0, 501, std::nullopt},
        {"below 500", false, 0, 499, std::nullopt},
        {"no number read", false, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Foreign f;
        f.classes_in_source_order = c.keep_order;
        f.classes.resize(c.kept_classes);
        f.class_names = {"A", "B", "C", "D"};
        const dr::ClassNumbers numbers{{"A", 500}, {"D", 507}};
        EXPECT_EQ(dr::proxy_class_number(f, numbers, c.source), c.expect);
    }
}

TEST(RawWSteps, ClassNumberIsTheFirst91OutsideGroupsBeforeExtendedData) {
    using T = doc::RawTag;
    struct Case {
        std::vector<T> tags;
        std::optional<std::int64_t> expect;
    };
    const Case cases[] = {
        {{T{102, "{ACAD_REACTORS"}, T{91, "7"}, T{102, "}"}, T{91, " +501 "}}, 501},
        {{T{91, "501.0"}}, std::nullopt},
        {{T{91, ""}}, std::nullopt},
        {{T{1001, "APP"}, T{91, "501"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.size());
        EXPECT_EQ(dr::class_number(std::span<const doc::RawTag>(c.tags)), c.expect);
        std::vector<ostrel::dxf::Tag> tags;
        for (const auto& t : c.tags) tags.push_back(dr::tag(t));
        EXPECT_EQ(dr::class_number(std::span<const ostrel::dxf::Tag>(tags)), c.expect);
        dr::set_class_number(tags, 600);
        // An unreadable number is replaced too: it is the group that names the class.
        const std::optional<std::int64_t> after = c.tags.front().code == 1001 ? c.expect : 600;
        EXPECT_EQ(dr::class_number(std::span<const ostrel::dxf::Tag>(tags)), after);
    }
}

TEST(RawWSteps, ExtrasOfWrittenRecordsByHandleOrIdentity) {
    doc::Foreign f;
    f.extras[doc::Handle{0x30}].reactors = {doc::Handle{0x50}};
    f.extras[doc::Handle{0x31}].reactors = {doc::Handle{0x51}};
    f.record_extras[{"LAYER", "WALLS"}].common = raw("347 50\n");
    f.record_extras[{"LAYER", ""}].common = raw("347 51\n");
    f.record_extras[{"BLOCK", "DOOR"}].common = raw("347 52\n");
    const std::vector<doc::RawTag> own_xdata = raw("1001 APP\n1000 own\n");
    const dr::EntityXdata own{{doc::Handle{0x31}, &own_xdata}, {doc::Handle{0x32}, &own_xdata}};
    struct Case {
        const char* section;
        const char* kind;
        const char* body;
        const doc::ForeignExtra* stored;  // the stored extra expected, or
        std::optional<doc::ForeignExtra> made;  // the one made for this write
    };
    doc::ForeignExtra made31 = f.extras[doc::Handle{0x31}];
    made31.xdata = own_xdata;
    doc::ForeignExtra made32;
    made32.xdata = own_xdata;
    const Case cases[] = {
        {"ENTITIES", "LINE", "5 30\n", &f.extras[doc::Handle{0x30}], std::nullopt},
        {"BLOCKS", "LINE", "5 30\n", &f.extras[doc::Handle{0x30}], std::nullopt},
        {"ENTITIES", "LINE", "5 31\n", nullptr, made31},
        {"ENTITIES", "LINE", "5 32\n", nullptr, made32},
        {"ENTITIES", "LINE", "5 33\n", nullptr, std::nullopt},
        {"TABLES", "LAYER", "5 10\n2  walls \n", &f.record_extras[{"LAYER", "WALLS"}], std::nullopt},
        {"TABLES", "LAYER", "5 10\n", &f.record_extras[{"LAYER", ""}], std::nullopt},
        {"BLOCKS", "BLOCK", "5 22\n2 Door\n", &f.record_extras[{"BLOCK", "DOOR"}], std::nullopt},
        {"BLOCKS", "ENDBLK", "5 30\n", nullptr, std::nullopt},
        {"OBJECTS", "LINE", "5 30\n", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.body);
        const raw_test::Stream s = raw_test::parse(c.body);
        const dr::Extra e = dr::extra_for(f, own, dr::Rec{c.section, c.kind, 0, 0}, s.tags(), "DOOR");
        if (c.made) {
            ASSERT_TRUE(e.get());
            EXPECT_EQ(*e.get(), *c.made);
        } else {
            EXPECT_EQ(e.get(), c.stored);
        }
    }
}

}  // namespace
