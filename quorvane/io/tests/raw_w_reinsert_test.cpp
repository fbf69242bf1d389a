// Unknown entities rebuilt from their kept tags for writing back.
#include <gtest/gtest.h>

#include "quorvane/io/dxf_raw/reinsert.hpp"
#include "raw_fixture.hpp"
#include "raw_w_fixture.hpp"

namespace {

using namespace quorvane;
using namespace raw_w_test;
namespace dr = io::dxf_raw;

TEST(RawWReinsert, UnknownRecordsFromKeptTags) {
    struct Case {
        const char* name;
        std::string type;
        std::vector<doc::RawTag> tags;
        bool paper;
        bool modern;
        const char* expect;  // none when empty
    };
    const std::string sat = "100 AcDbEntity\n100 AcDbModelerGeometry\n1 sat line\n";
    const Case cases[] = {
        {"the first 330 is the old owner; one after a subclass is copied", "WIDGET",
         raw("330 77\n100 AcDbEntity\n330 55\n8 Old\n"), false, false,
         "0 WIDGET\n5 40\n330 1F\n100 AcDbEntity\n330 55\n8 Walls\n"},
        {"paper space without a subclass marker: the mark follows the owner", "WIDGET", raw("40 2.0\n5 9\n67 0\n"),
         true, false, "0 WIDGET\n5 40\n330 1F\n67 1\n8 Walls\n40 2.0\n"},
        {"an unclosed application group drops the rest", "WIDGET", raw("10 1.0\n102 {APP\n20 2.0\n"), false, false,
         "0 WIDGET\n5 40\n330 1F\n8 Walls\n10 1.0\n"},
        {"a kept group 0 is dropped, not written as a new record", "WIDGET", {{0, "LINE"}, {10, "1.0"}}, false, false,
         "0 WIDGET\n5 40\n330 1F\n8 Walls\n10 1.0\n"},
        {"modeller geometry as SAT text is written before 2013", "3DSOLID", raw(sat), false, false,
         "0 3DSOLID\n5 40\n330 1F\n8 Walls\n100 AcDbEntity\n100 AcDbModelerGeometry\n1 sat line\n"},
        {"and left out from 2013 on", "3DSOLID", raw(sat), false, true, ""},
        {"VERTEX", "VERTEX", {}, false, false, ""},
        {"eof in lower case", "eof", {}, false, false, ""},
        {"a type with a leading blank", " WIDGET", {}, false, false, ""},
        {"an empty type", "", {}, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc::Entity e = raw_test::unknown(0x40, c.type, c.tags);
        e.common.layer = "Walls";
        const dr::PlanEntry entry{0, "1F", nullptr, c.paper, "ENTITIES"};
        const auto r = dr::unknown_record(e, std::get<doc::Unknown>(e.kind), entry, {}, c.modern);
        if (std::string(c.expect).empty()) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->section, "ENTITIES");
        EXPECT_EQ(dump(r->tags), c.expect);
    }
}

TEST(RawWReinsert, ProxiesTakeTheirWrittenClassNumberOrAreDropped) {
    doc::Foreign store;
    store.class_names = {"A", "B"};
    const dr::ClassNumbers numbers{{"B", 503}};
    const dr::PlanEntry entry{0, "1F", nullptr, false, "ENTITIES"};
    dr::Insertions ins;
    for (const auto& [h, number] : {std::pair{0x40u, "501"}, {0x41u, "500"}, {0x42u, "x"}}) {
        const doc::Entity e = raw_test::unknown(h, "ACAD_PROXY_ENTITY", {{91, number}});
        ins[7].push_back(*dr::unknown_record(e, std::get<doc::Unknown>(e.kind), entry, {}, false));
    }
    const doc::Entity other = raw_test::unknown(0x43, "WIDGET", {{91, "1"}});
    ins[7].push_back(*dr::unknown_record(other, std::get<doc::Unknown>(other.kind), entry, {}, false));
    dr::renumber_proxies(ins, store, numbers);
    ASSERT_EQ(ins[7].size(), 2u);
    EXPECT_EQ(dump(ins[7][0].tags), "0 ACAD_PROXY_ENTITY\n5 40\n330 1F\n8 0\n91 503\n");
    EXPECT_EQ(dump(ins[7][1].tags), "0 WIDGET\n5 43\n330 1F\n8 0\n91 1\n");
}

}  // namespace
