#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/io/dxf_raw/classes.hpp"
#include "raw_read_fixture.hpp"

namespace {

using quorvane::doc::Handle;
using quorvane::doc::RawTag;
using namespace raw_test;
namespace raw = quorvane::io::dxf_raw;

const std::string kClasses =
    "0 CLASS\n1 Acme_Thing\n2 AcDbAcmeThing\n"
    "0 CLASS\n1 OTHER\n"
    "0 CLASS\n1  third \n"
    "0 CLASS\n2 NO_NAME\n";

std::string kept_object(const std::string& type, const std::string& groups) {
    return "0 DICTIONARY\n5 C\n3 ACME\n350 D\n0 " + type + "\n5 D\n330 C\n" + groups;
}

std::vector<std::string> class_record_names(const quorvane::doc::Foreign& f) {
    std::vector<std::string> out;
    for (const auto& c : f.classes) {
        std::string name = "-";
        for (const RawTag& t : c)
            if (t.code == 1) name = t.value;
        out.push_back(name);
    }
    return out;
}

TEST(RawClasses, WhichClassRecordsAreKept) {
    const std::vector<std::string> all{"Acme_Thing", "OTHER", " third ", "-"};
    const std::vector<std::string> all_names{"ACME_THING", "OTHER", "THIRD", ""};
    struct Case {
        const char* what;
        std::string objects;
        bool raw_proxy_entity;
        std::vector<std::string> classes;
        std::vector<std::string> class_names;
        bool keep_order;
    };
    const std::vector<Case> cases{
        {"the class of a kept object, matched in any case", kept_object("other", ""), false,
         {"Acme_Thing", "OTHER"}, {}, false},
        {"nothing kept: only the raw entity's class", "", false, {"Acme_Thing"}, {}, false},
        {"a kept proxy keeps every class in order", kept_object("ACAD_PROXY_OBJECT", "91 502\n"), false, all,
         all_names, true},
        {"a proxy with letters in its class number", kept_object("ACAD_PROXY_OBJECT", "91 5x\n91 502\n"), false, all,
         all_names, true},
        {"a raw proxy entity counts too", "", true, all, all_names, true},
    };
    for (const auto& c : cases) {
        auto d = drawing();
        if (c.raw_proxy_entity) d.model.push(unknown(0x22, " acad_proxy_entity", {{91, "501"}}));
        File f;
        f.classes = kClasses;
        f.objects = c.objects;
        d = read_file(f, std::move(d));
        EXPECT_EQ(class_record_names(*d.foreign), c.classes) << c.what;
        EXPECT_EQ(d.foreign->class_names, c.class_names) << c.what;
        EXPECT_EQ(d.foreign->classes_in_source_order, c.keep_order) << c.what;
    }
}

TEST(RawClasses, ProxyClassNumber) {
    struct Case {
        std::vector<RawTag> tags;
        std::optional<std::int64_t> number;
    };
    const std::vector<Case> cases{
        {{{91, " +502 "}}, 502},
        {{{102, "{ACAD_REACTORS"}, {91, "600"}, {102, "}"}, {91, "501"}}, 501},  // not the one in braces
        {{{91, "abc"}, {91, "501"}}, std::nullopt},                               // the first one counts
        {{{91, "-"}}, std::nullopt},
        {{{91, "99999999999999999999"}}, std::nullopt},
        {{{1001, "APP"}, {91, "501"}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(raw::proxy_class_number(c.tags), c.number);
}

TEST(RawReferences, KeptDataPointsAtRecordsByIdentity) {
    File f;
    f.tables = "0 TABLE\n2 LAYER\n5 2\n0 LAYER\n5 10\n2 Walls\n0 LAYER\n5 11\n2 Doors\n0 ENDTAB\n";
    f.blocks = "0 BLOCK\n5 60\n2 B1\n0 ENDBLK\n5 61\n";
    f.entities = "0 LINE\n5 20\n1001 ACME\n1005 60\n";
    f.objects = kept_object("XRECORD", "340 010\n340 C\n340 D\n340 99\n1005 0\n") +
                "0 XRECORD\n5 E\n330 21\n";
    auto d = drawing();
    d.model.push(unknown(0x23, "ACME_OTHER", {{331, "11"}, {5, "2"}}));
    d = read_file(f, std::move(d));
    const std::map<Handle, std::pair<std::string, std::string>> want{
        {Handle{0x10}, {"LAYER", "WALLS"}},  // from a kept object
        {Handle{0xC}, {"NOD", ""}},          // the root dictionary
        {Handle{0x60}, {"BLOCK", "B1"}},     // from an entity's extended data
        {Handle{0x11}, {"LAYER", "DOORS"}},  // from a raw entity's tags
    };
    // D is itself kept, 99 names nothing, and a group 5 is no reference.
    EXPECT_EQ(d.foreign->dictionary_handles, want);
}

TEST(RawSourceData, DataStoreVersionAndIdentities) {
    File f;
    f.header = "9 $ACADVER\n1  AC1032 \n9 $HANDSEED\n5 200\n";
    f.data_store = "70 2\n0 ACDSRECORD\n90 1\n";
    const auto d = read_file(f);
    EXPECT_EQ(d.foreign->data_store, (std::vector<RawTag>{{70, "2"}, {0, "ACDSRECORD"}, {90, "1"}}));
    EXPECT_EQ(d.foreign->source_version, "AC1032");

    const raw_test::Stream s = parse("0 SECTION\n2 header\n9 $acadver\n1 AC1027\n0 ENDSEC\n"
                                     "0 SECTION\n2 AcDsData\n70 2\n0 ENDSEC\n0 EOF\n");
    auto lower = drawing();
    quorvane::io::dxf_raw::read(s.sections, lower);
    EXPECT_EQ(lower.foreign->source_version, "AC1027");
    EXPECT_EQ(lower.foreign->data_store.size(), 1u);
}

TEST(RawSourceData, SourceVersionNeedsAValue) {
    for (const std::string header : {"9 $ACADVER\n", "9 $ACADVER\n9 $X\n", "9 $ACADVER\n1  \n"}) {
        File f;
        f.header = header;
        f.data_store = "70 2\n";
        EXPECT_EQ(read_file(f).foreign->source_version, std::nullopt) << header;
    }
}

TEST(RawSourceData, IdentitiesOfRecordsThatAreNotEntities) {
    File f;
    f.header = "9 $ACADVER\n1 AC1032\n";
    f.tables = "0 TABLE\n2 LAYER\n5 2\n0 LAYER\n5 10\n2 Walls\n0 LAYER\n5 0\n2 Zero\n0 ENDTAB\n";
    f.blocks = "0 BLOCK\n5 20\n2 Clash\n0 ENDBLK\n5 61\n";  // 20 is an entity's handle
    const auto d = read_file(f);
    const std::map<Handle, std::pair<std::string, std::string>> want{
        {Handle{0x2}, {"TABLE", "LAYER"}}, {Handle{0x10}, {"LAYER", "WALLS"}}, {Handle{0x61}, {"ENDBLK", "CLASH"}}};
    EXPECT_EQ(d.foreign->reserved_handles, want);
    // Identities alone do not make the release worth keeping.
    EXPECT_EQ(d.foreign->source_version, std::nullopt);
}

TEST(RawRead, NothingToKeepLeavesTheStoreAlone) {
    auto d = drawing();
    auto mine = std::make_shared<quorvane::doc::Foreign>();
    mine->source_version = "old";
    d.foreign = mine;
    File f;
    f.header = "9 $ACADVER\n1 AC1032\n";
    f.entities = "0 LINE\n5 20\n1001 QUORVANE\n1000 x\n";
    f.objects = "0 DICTIONARY\n5 C\n3 ACAD_GROUP\n350 D\n0 DICTIONARY\n5 D\n330 C\n";
    d = read_file(f, std::move(d));
    // The root dictionary has an identity, so the file is not empty of kept data:
    EXPECT_NE(d.foreign.get(), mine.get());

    auto untouched = drawing();
    untouched.foreign = mine;
    File plain;
    plain.entities = "0 LINE\n5 20\n1001 QUORVANE\n1000 x\n";
    plain.objects = "0 XRECORD\n5 40\n330 20\n";
    untouched = read_file(plain, std::move(untouched));
    EXPECT_EQ(untouched.foreign.get(), mine.get());
}

TEST(RawRead, SectionsAreFoundByExactName) {
    const raw_test::Stream s = parse(
        "0 SECTION\n2 Objects\n0 DICTIONARY\n5 C\n3 ACME\n350 D\n0 XRECORD\n5 D\n330 C\n0 ENDSEC\n"
        "0 SECTION\n2 OBJECTS\n0 XRECORD\n5 E\n330 21\n0 ENDSEC\n"
        "0 SECTION\n2 OBJECTS\n0 XRECORD\n5 F\n330 21\n0 ENDSEC\n0 EOF\n");
    auto d = drawing();
    quorvane::io::dxf_raw::read(s.sections, d);
    EXPECT_EQ(kept_handles(d), std::vector<std::uint64_t>{0xE});
}

}  // namespace
