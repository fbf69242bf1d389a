// The merged stream: kept classes, kept objects, joined dictionaries.
#include <gtest/gtest.h>

#include "quorvane/io/dxf_raw/merge.hpp"
#include "quorvane/io/dxf_raw/merge_tables.hpp"
#include "raw_fixture.hpp"
#include "raw_w_fixture.hpp"

namespace {

using namespace quorvane;
using namespace raw_w_test;
namespace dr = io::dxf_raw;

std::string merged(const std::string& text, const doc::Drawing& d) {
    raw_test::Stream s = raw_test::parse(text);
    io::HandleIssuer handles;
    dr::finish(s.list, d, {}, false, handles);
    return dump(s.list.tags());
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The source root dictionary A lists the kept object 0x80 as MY_DATA.
doc::Foreign& with_root_entry(doc::Drawing& d) {
    doc::Foreign& f = store_of(d);
    f.root_entries.emplace_back("MY_DATA", doc::Handle{0x80});
    f.dictionary_handles[doc::Handle{0xA}] = {"NOD", ""};
    return f;
}

TEST(RawWAssemble, KeptClassesAndProxyNumbers) {
    struct Case {
        const char* name;
        bool keep_order;
        const char* classes;  // the written CLASSES section's records
        const char* proxy_number;
    };
    const Case cases[] = {
        {"source order kept: kept classes first, then the writer's new ones", true,
         "0 CLASS\n1 SHARED\n2 src\n0 CLASS\n1 KEPT_ONLY\n0 CLASS\n1 WRITTEN_ONLY\n", "91 501\n"},
        {"writer's order: the writer's classes, then the kept ones it lacks", false,
         "0 CLASS\n1 WRITTEN_ONLY\n0 CLASS\n1  shared\n0 CLASS\n1 KEPT_ONLY\n", "91 502\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Drawing d = bare();
        doc::Foreign& f = with_root_entry(d);
        f.classes_in_source_order = c.keep_order;
        f.classes = {raw("1 SHARED\n2 src\n"), raw("1 KEPT_ONLY\n")};
        f.class_names = {"SHARED", "KEPT_ONLY"};
        f.objects.push_back({"ACAD_PROXY_OBJECT", raw("5 80\n330 A\n91 501\n"), doc::Handle{0x80}});
        const std::string text = replaced(written(""), "0 SECTION\n2 TABLES",
                                          "0 SECTION\n2 CLASSES\n0 CLASS\n1 WRITTEN_ONLY\n0 CLASS\n1  shared\n"
                                          "0 ENDSEC\n0 SECTION\n2 TABLES");
        const std::string out = merged(text, d);
        EXPECT_EQ(between(out, "2 CLASSES\n", "0 ENDSEC"), std::string("2 CLASSES\n") + c.classes);
        EXPECT_EQ(between(out, "0 ACAD_PROXY_OBJECT\n", "0 ENDSEC"),
                  std::string("0 ACAD_PROXY_OBJECT\n5 101\n330 C\n") + c.proxy_number);
    }
}

TEST(RawWAssemble, ClassNumbersCountNamesOnce) {
    const raw_test::Stream s =
        raw_test::parse("0 SECTION\n2 CLASSES\n0 CLASS\n1 abc\n0 CLASS\n1 ABC \n0 CLASS\n2 nameless\n"
                        "0 CLASS\n1 X\n0 ENDSEC\n");
    const auto recs = dr::written_records(s.tags());
    doc::Foreign f;
    f.classes = {raw("1 X\n"), raw("1 Y\n")};
    const auto numbers = dr::number_classes(recs, s.tags(), f, {"ABC", "X"});
    EXPECT_EQ(numbers, (dr::ClassNumbers{{"ABC", 500}, {"X", 502}, {"Y", 503}}));
}

// A kept extension dictionary of a written layer that already has one of its
// own is joined into it: entries the writer lacks, then its extended data.
TEST(RawWAssemble, KeptDictionaryJoinedIntoTheWritersDictionary) {
    doc::Drawing d = bare();
    doc::Foreign& f = store_of(d);
    f.record_extras[{"LAYER", "WALLS"}].xdict = doc::Handle{0x70};
    f.objects.push_back({"DICTIONARY",
                         raw("5 70\n330 10\n100 AcDbDictionary\n3 mine\n350 71\n3 THEIRS\n350 72\n3 GONE\n350 73\n"
                             "1001 APP\n1000 v\n1001 WRITER\n1000 w\n"),
                         doc::Handle{0x70}});
    f.objects.push_back({"XRECORD", raw("5 71\n330 70\n"), doc::Handle{0x71}});
    f.objects.push_back({"XRECORD", raw("5 72\n330 70\n"), doc::Handle{0x72}});
    f.objects.push_back({"XRECORD", raw("5 73\n330 99\n"), doc::Handle{0x73}});
    std::string text = replaced(written(""), "0 LAYER\n5 11\n", "0 LAYER\n5 11\n102 {ACAD_XDICTIONARY\n360 E0\n102 }\n");
    text = replaced(text, "0 ENDSEC\n0 EOF",
                    "0 DICTIONARY\n5 E0\n330 11\n100 AcDbDictionary\n3 MINE\n350 E1\n1001 WRITER\n0 ENDSEC\n0 EOF");
    const std::string out = merged(text, d);
    EXPECT_EQ(between(out, "0 DICTIONARY\n5 E0\n", "0 XRECORD"),
              "0 DICTIONARY\n5 E0\n330 11\n100 AcDbDictionary\n3 MINE\n350 E1\n1001 WRITER\n"
              "3 THEIRS\n350 103\n1001 APP\n1000 v\n");
    EXPECT_EQ(between(out, "0 XRECORD\n", "0 ENDSEC"), "0 XRECORD\n5 102\n330 E0\n0 XRECORD\n5 103\n330 E0\n");
    EXPECT_EQ(count(out, "5 70\n"), 0u) << "the kept dictionary is not written as an object of its own";
}

// An object hard-owned by a dropped and a kept dictionary is decided again
// until the decisions settle, and then written.
TEST(RawWAssemble, SharedHardOwnersSettle) {
    doc::Drawing d = bare();
    doc::Foreign& f = with_root_entry(d);
    f.objects.push_back({"DICTIONARY", raw("5 81\n330 77\n3 x\n360 83\n"), doc::Handle{0x81}});
    f.objects.push_back({"DICTIONARY", raw("5 80\n330 A\n3 x\n360 83\n"), doc::Handle{0x80}});
    f.objects.push_back({"XRECORD", raw("5 83\n330 0\n"), doc::Handle{0x83}});
    const std::string out = merged(written(""), d);
    EXPECT_EQ(between(out, "0 DICTIONARY\n5 101", "0 ENDSEC"),
              "0 DICTIONARY\n5 101\n330 C\n3 x\n360 102\n0 XRECORD\n5 102\n330 0\n");
}

}  // namespace
