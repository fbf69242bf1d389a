#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "quorvane/io/dxf_write/objects.hpp"
#include "quorvane/io/tests/write_objects_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace objects_test;
using dxf_write::sections::write_objects;
using Entries = std::vector<std::pair<std::string, std::string>>;

doc::Group group(std::string name, std::vector<std::uint64_t> members, bool selectable = true) {
    doc::Group g;
    g.name = std::move(name);
    g.description = "d-" + g.name;
    g.selectable = selectable;
    for (std::uint64_t m : members) g.members.push_back(doc::Handle{m});
    return g;
}

TEST(WriteObjectsSection, RootOrderFramingAndEveryPointerResolves) {
    PlanFixture f;
    f.d.layouts.push_back(doc::Layout::make("Sheet", 1));
    f.d.groups.push_back(group("G", {0x50}));
    f.make();
    f.plan.own_entries.push_back({f.w.handles.issue_hex(), "QUORVANE_UCSNAME", {"Front"}});
    f.prelude({"50"});
    write_objects(f.w, f.plan);

    const Pairs p = pairs_of(f.w.tags);
    const auto sec = f.section();
    ASSERT_GE(sec.size(), 3U);
    EXPECT_EQ(sec[0].type, "SECTION");
    EXPECT_EQ(sec[0].first(2), "OBJECTS");
    EXPECT_EQ(sec[1].type, "DICTIONARY");
    EXPECT_EQ(sec[1].first(330), "0");
    EXPECT_EQ(p.back(), (std::pair<int, std::string>{0, "ENDSEC"}));

    std::vector<std::string> keys;
    for (const auto& [k, h] : entries(sec[1])) keys.push_back(k);
    const std::vector<std::string> want = {"ACAD_GROUP",         "ACAD_LAYOUT",     "ACAD_MLEADERSTYLE",
                                           "ACAD_MLINESTYLE",    "ACAD_PLOTSTYLENAME", "ACAD_TABLESTYLE",
                                           "QUORVANE_HANDSEED", "QUORVANE_UCSNAME", "ACAD_SCALELIST"};
    EXPECT_EQ(keys, want);  // no image entries without images; the scale list last

    // Every owner, reactor and dictionary entry names a record of the file.
    EXPECT_TRUE(dangling(f.all()).empty());
    // Every dictionary entry of the section names an object of the section.
    for (const Record& r : sec) {
        if (r.type != "DICTIONARY" && r.type != "ACDBDICTIONARYWDFLT") continue;
        for (const auto& [k, h] : entries(r)) EXPECT_NE(by_handle(sec, h), nullptr) << k;
    }
}

TEST(WriteObjectsSection, GroupsKeepOrderSkipBlankNamesAndUnwrittenMembers) {
    PlanFixture f;
    f.d.groups = {group("*A", {0x50, 0x51, 0x50}), group("", {0x50}), group("B*C", {0x52}, false)};
    f.make();
    f.prelude({"50", "52"});
    const std::uint64_t first = f.w.handles.next();
    write_objects(f.w, f.plan);

    const auto sec = f.section();
    const auto groups = of_type(sec, "GROUP");
    ASSERT_EQ(groups.size(), 2U);
    // Handles are issued for the written groups in order, then the
    // multileader-style dictionary.
    EXPECT_EQ(groups[0].handle(), fmt::format("{:X}", first));
    EXPECT_EQ(groups[1].handle(), fmt::format("{:X}", first + 1));
    const Record* dict = by_handle(sec, f.plan.group_dict);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(entries(*dict), (Entries{{"*A", groups[0].handle()}, {"B*C", groups[1].handle()}}));

    EXPECT_EQ(groups[0].first(300), "d-*A");
    EXPECT_EQ(groups[0].first(70), "1");
    EXPECT_EQ(groups[0].first(71), "1");
    EXPECT_EQ(groups[0].all(340), (std::vector<std::string>{"50", "50"}));  // 51 was never written
    EXPECT_EQ(groups[1].first(70), "0");
    EXPECT_EQ(groups[1].first(71), "0");
    EXPECT_EQ(groups[1].all(330), (std::vector<std::string>{f.plan.group_dict, f.plan.group_dict}));
}

TEST(WriteObjectsSection, NoGroupsStillWritesTheDictionaryAndTakesOneHandle) {
    PlanFixture f;
    f.make();
    f.prelude();
    const std::uint64_t first = f.w.handles.next();
    write_objects(f.w, f.plan);
    const auto sec = f.section();
    EXPECT_TRUE(of_type(sec, "GROUP").empty());
    const Record* dict = by_handle(sec, f.plan.group_dict);
    ASSERT_NE(dict, nullptr);
    EXPECT_TRUE(entries(*dict).empty());
    const Record* mleader = by_handle(sec, fmt::format("{:X}", first));
    ASSERT_NE(mleader, nullptr);  // the only handle taken is the multileader-style dictionary's
    EXPECT_EQ(entries(*mleader).size(), 1U);
}

TEST(WriteObjectsSection, OwnEntriesAndPlotStyleNames) {
    PlanFixture f;
    f.make();
    f.plan.own_entries.push_back({"A1", "QUORVANE_THREE", {"a", "b", "c"}});
    f.plan.own_entries.push_back({"A2", "QUORVANE_NONE", {}});
    f.prelude();
    write_objects(f.w, f.plan);
    const auto sec = f.section();

    const Record* three = by_handle(sec, "A1");
    ASSERT_NE(three, nullptr);
    const Pairs want3 = {{5, "A1"},   {102, "{ACAD_REACTORS"}, {330, f.plan.root}, {102, "}"}, {330, f.plan.root},
                         {100, "AcDbXrecord"}, {280, "1"}, {1, "a"}, {1, "b"}, {1, "c"}};
    EXPECT_EQ(three->body, want3);
    ASSERT_NE(by_handle(sec, "A2"), nullptr);
    EXPECT_EQ(by_handle(sec, "A2")->body.back(), (std::pair<int, std::string>{280, "1"}));

    const Record* wd = by_handle(sec, f.plan.plot_style_dict);
    ASSERT_NE(wd, nullptr);
    EXPECT_EQ(wd->type, "ACDBDICTIONARYWDFLT");
    const std::string normal = f.plan.plot_style_names[0].second;
    EXPECT_EQ(entries(*wd), (Entries{{"Normal", normal}}));
    EXPECT_EQ(wd->first(340), normal);
    const Record* holder = by_handle(sec, normal);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->type, "ACDBPLACEHOLDER");
    EXPECT_EQ(holder->first(100), std::nullopt);

    PlanFixture empty;
    empty.make();
    empty.plan.plot_style_names.clear();
    write_objects(empty.w, empty.plan);
    const auto sec2 = empty.section();
    const Record* wd2 = by_handle(sec2, empty.plan.plot_style_dict);
    ASSERT_NE(wd2, nullptr);
    EXPECT_EQ(wd2->body.back(), (std::pair<int, std::string>{340, ""}));
    EXPECT_EQ(wd2->all(100), (std::vector<std::string>{"AcDbDictionary", "AcDbDictionaryWithDefault"}));
    EXPECT_TRUE(of_type(sec2, "ACDBPLACEHOLDER").empty());
}

TEST(WriteObjectsSection, ScalesKeyedByPositionWithUnitFlagAndCutNames) {
    PlanFixture f;
    std::string long_name(254, 'a');
    long_name += "\xC3\xA9";  // bytes 255 and 256: the cut moves before the character
    long_name += std::string(44, 'b');
    f.d.anno_scales = {doc::AnnoScale::make("1:1", 1, 1), doc::AnnoScale::make("1:50", 1, 50),
                       doc::AnnoScale::make("bad", 1, 0), doc::AnnoScale::make(long_name, 2, 1)};
    f.make();
    f.prelude();
    write_objects(f.w, f.plan);
    const auto sec = f.section();
    const Record* dict = by_handle(sec, f.plan.scale_dict);
    ASSERT_NE(dict, nullptr);
    const auto e = entries(*dict);
    ASSERT_EQ(e.size(), 3U);
    EXPECT_EQ(e[0].first, "S0");
    EXPECT_EQ(e[2].first, "S2");
    const auto scales = of_type(sec, "SCALE");
    ASSERT_EQ(scales.size(), 3U);
    EXPECT_EQ(scales[0].first(290), "1");
    EXPECT_EQ(scales[1].first(290), "0");
    EXPECT_EQ(scales[1].first(141), "50.0");
    EXPECT_EQ(scales[2].first(300), std::string(254, 'a'));
}

TEST(WriteObjectsSection, UnitScaleFlag) {
    struct Case {
        double paper, drawing;
        bool unit;
    };
    const std::vector<Case> cases = {{1, 1, true},     {1, 50, false},        {0, 1, true},
                                     {1, 1 + 1e-12, true}, {2, 1, false},     {1, std::nan(""), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(dxf_write::sections::objects::unit_scale(c.paper, c.drawing), c.unit) << c.paper << " " << c.drawing;
    }
}

TEST(WriteObjectsSection, LayoutDictionaryAndLayoutObjects) {
    PlanFixture f;
    f.d.layouts.push_back(doc::Layout::make("One", 0));
    f.d.layouts.push_back(doc::Layout::make("Two", 3));
    f.make();
    f.plan.paper_layout_handles.pop_back();  // the plan fell short for the second
    f.prelude();
    write_objects(f.w, f.plan);
    const auto sec = f.section();
    const Record* dict = by_handle(sec, f.plan.layout_dict);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(entries(*dict), (Entries{{"Model", f.plan.model_layout},
                                       {"One", f.plan.paper_layout_handles[0]},
                                       {"Two", ""}}));
    const auto layouts = of_type(sec, "LAYOUT");
    ASSERT_EQ(layouts.size(), 3U);
    EXPECT_EQ(layouts[0].all(1), (std::vector<std::string>{"", "Model"}));
    EXPECT_EQ(layouts[0].first(74), "1");  // model space plots its extents
    EXPECT_EQ(layouts[0].all(71), (std::vector<std::string>{"0"}));
    EXPECT_EQ(layouts[1].all(71), (std::vector<std::string>{"1"}));  // tab order 0 raised to 1
    EXPECT_EQ(layouts[2].all(71), (std::vector<std::string>{"3"}));
    EXPECT_EQ(layouts[1].first(74), "5");
    // The image objects close the section only when there are images.
    EXPECT_EQ(sec[sec.size() - 2].type, "LAYOUT");
}

}  // namespace
}  // namespace quorvane::io
