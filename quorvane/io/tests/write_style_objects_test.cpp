#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "quorvane/io/dxf_write/objects.hpp"
#include "quorvane/io/dxf_write/style_objects.hpp"
#include "quorvane/io/tests/write_objects_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace objects_test;
using namespace dxf_write::sections;

// The dictionary's entries and the objects of `type` that follow it.
struct Written {
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<Record> objects;
};

Written mleaders(PlanFixture& f) {
    styles::write_mleader_styles(f.w, f.plan, "AA");
    const auto all = f.all();
    return {entries(*by_handle(all, "AA")), of_type(all, "MLEADERSTYLE")};
}

Written tables(PlanFixture& f) {
    styles::write_table_styles(f.w, f.plan);
    const auto all = f.all();
    return {entries(*by_handle(all, f.plan.table_style_dict)), of_type(all, "TABLESTYLE")};
}

// Every listed handle has exactly one object, and every object is listed.
void expect_matched(const Written& got, const char* what) {
    std::set<std::string> listed, objects;
    for (const auto& [name, handle] : got.entries) listed.insert(handle);
    for (const Record& r : got.objects) objects.insert(r.handle());
    EXPECT_EQ(listed, objects) << what;
    EXPECT_EQ(got.entries.size(), got.objects.size()) << what;
}

TEST(WriteStyleObjects, EveryPlannedStyleGetsItsObject) {
    // The plan gives a drawing without styles one default of each kind; the
    // dictionaries list those handles, so the objects must be there too.
    PlanFixture none;
    none.d.mleader_styles.clear();
    none.d.table_styles.clear();
    none.make();
    const Written m = mleaders(none);
    const Written t = tables(none);
    expect_matched(m, "multileader, no drawing styles");
    expect_matched(t, "table, no drawing styles");
    ASSERT_EQ(m.entries.size(), 1U);
    EXPECT_EQ(m.entries[0].first, "Standard");
    EXPECT_EQ(m.objects[0].first(45), "0.18");
    EXPECT_EQ(t.entries[0].first, "Standard");

    // A plan whose style list falls short of its pairs still backs every pair.
    PlanFixture short_list;
    short_list.make();
    short_list.c.mleader_styles.emplace_back("Extra", "E1");
    short_list.c.table_styles.emplace_back("ExtraT", "E2");
    const Written m2 = mleaders(short_list);
    const Written t2 = tables(short_list);
    expect_matched(m2, "multileader, short list");
    expect_matched(t2, "table, short list");
    EXPECT_EQ(m2.entries.back(), (std::pair<std::string, std::string>{"Extra", "E1"}));

    // Styles without a pair have no handle and are not written.
    PlanFixture three;
    three.d.mleader_styles = {doc::MLeaderStyle{"A"}, doc::MLeaderStyle{"B"}, doc::MLeaderStyle{"C"}};
    three.make();
    three.c.mleader_styles.pop_back();
    const Written m3 = mleaders(three);
    expect_matched(m3, "three styles, two pairs");
    ASSERT_EQ(m3.entries.size(), 2U);
    EXPECT_EQ(m3.entries[1].first, "B");
}

TEST(WriteStyleObjects, MLeaderStyleGroups) {
    PlanFixture f;
    doc::MLeaderStyle a;
    a.name = "A";
    a.text_style = "Notes";
    a.landing_gap = std::numeric_limits<double>::infinity();
    a.annotative = true;
    doc::MLeaderStyle b;
    b.name = "B";
    b.text_style = "standard";
    f.d.mleader_styles = {a, b};
    f.make();
    f.c.text_styles["STANDARD"] = "11";
    f.plan.linetypes["BYBLOCK"] = "14";
    const Written got = mleaders(f);
    ASSERT_EQ(got.objects.size(), 2U);
    const Record& ra = got.objects[0];
    EXPECT_EQ(ra.first(342), std::nullopt);  // "Notes" has no STYLE record
    EXPECT_EQ(ra.first(42), "0.0");
    EXPECT_EQ(ra.first(296), "1");
    EXPECT_EQ(ra.first(340), "14");
    EXPECT_EQ(ra.first(91), "-1056964608");
    EXPECT_EQ(ra.all(330), (std::vector<std::string>{"AA", "AA"}));
    EXPECT_EQ(got.objects[1].first(342), "11");
    EXPECT_EQ(got.objects[1].body.back(), (std::pair<int, std::string>{273, "9"}));

    PlanFixture no_byblock;
    no_byblock.make();
    for (const Record& r : mleaders(no_byblock).objects) EXPECT_EQ(r.first(340), std::nullopt);
}

TEST(WriteStyleObjects, TableStyleGroups) {
    PlanFixture f;
    doc::TableStyle hidden_title;
    hidden_title.name = "T1";
    hidden_title.title = false;
    hidden_title.margin = 0.25;
    doc::CellStyle header = hidden_title.cell_style("Header");
    header.text_style = "annotation";
    ASSERT_TRUE(hidden_title.set_cell_style(header));
    doc::CellStyle title = hidden_title.cell_style("Title");
    title.text_style = "Missing";
    ASSERT_TRUE(hidden_title.set_cell_style(title));
    doc::TextStyle annotation;
    annotation.name = "Annotation";
    f.d.text_styles.push_back(annotation);
    f.d.table_styles = {hidden_title, doc::TableStyle{}};
    f.make();
    const Written got = tables(f);
    ASSERT_EQ(got.objects.size(), 2U);
    const Record& r = got.objects[0];
    EXPECT_EQ(r.first(280), "1");
    EXPECT_EQ(r.first(281), "0");
    EXPECT_EQ(r.first(40), "0.25");
    EXPECT_EQ(r.first(41), "0.25");
    // Data, Header, Title in that order; a text style name kept as the cell
    // style spells it when the drawing has it, else "Standard".
    EXPECT_EQ(r.all(7), (std::vector<std::string>{"Standard", "annotation", "Standard"}));
    EXPECT_EQ(r.first(1001), "QUORVANE");
    EXPECT_EQ(r.first(1000), "CELLSTYLES");
    // Without cell styles the object ends with the Title cell type.
    const Record& plain = got.objects[1];
    EXPECT_EQ(plain.first(1001), std::nullopt);
    EXPECT_EQ(plain.body.back().first, 69);
}

}  // namespace
}  // namespace quorvane::io
