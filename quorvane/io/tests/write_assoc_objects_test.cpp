#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/io/dxf_write/assoc_objects.hpp"
#include "quorvane/io/tests/write_objects_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace objects_test;
using namespace dxf_write;
using namespace dxf_write::sections::assoc_objects;

struct StateFixture {
    doc::Drawing d = bare();
    ctx::WriteContext c;
    TagWriter w;

    StateFixture() {
        c.layer_states.owner = "2";
        c.layer_states.ext_dict = "E0";
        c.layer_states.states_dict = "E1";
        w.layers["0"] = "10";
        w.layers["WALLS"] = "11";
        w.layers["X|DOORS"] = "12";
        c.linetypes["CONTINUOUS"] = "16";
        c.linetypes["DASHED"] = "17";
        w.plot_styles["NORMAL"] = "30";
        w.plot_styles["THICK"] = "31";
    }
    void add_state(std::string name, std::vector<doc::Layer> layers, std::string handle) {
        c.layer_states.entries.emplace_back(d.layer_states.size(), std::move(handle));
        d.layer_states.push_back(doc::LayerState::make(std::move(name), std::move(layers), "0"));
    }
    std::vector<Record> write() {
        write_layer_states(w, d, c);
        return records(pairs_of(w.tags));
    }
};

// The groups of the one saved layer of the state's XRECORD, from its 330 on.
Pairs saved_layer(const Record& xrecord) {
    Pairs out;
    bool on = false;
    for (const auto& p : xrecord.body) {
        if (p.first == 100) on = true;
        else if (on && (p.first == 330 || !out.empty())) out.push_back(p);
    }
    return out;
}

TEST(WriteLayerStates, DictionariesAndRecordHead) {
    StateFixture f;
    EXPECT_TRUE(f.write().empty());  // no standard-form state: nothing at all

    f.add_state("Plan", {doc::Layer::make("0")}, "E2");
    f.add_state("Elec", {}, "E3");
    f.c.layer_states.entries.emplace_back(7, "E4");  // outside the drawing's list
    f.d.layer_states[0].description = "desc";
    f.d.layer_states[0].mask = 5;
    const auto r = f.write();
    ASSERT_EQ(r.size(), 4U);
    EXPECT_EQ(r[0].body, (Pairs{{5, "E0"}, {330, "2"}, {100, "AcDbDictionary"}, {280, "1"}, {281, "1"},
                                {3, "ACAD_LAYERSTATES"}, {360, "E1"}}));
    EXPECT_EQ(r[1].body, (Pairs{{5, "E1"}, {102, "{ACAD_REACTORS"}, {330, "E0"}, {102, "}"}, {330, "E0"},
                                {100, "AcDbDictionary"}, {281, "1"}, {3, "Plan"}, {350, "E2"}, {3, "Elec"},
                                {350, "E3"}}));
    const Pairs head = {{5, "E2"},  {102, "{ACAD_REACTORS"}, {330, "E1"}, {102, "}"},  {330, "E1"},
                        {100, "AcDbXrecord"}, {280, "1"},   {91, "5"},    {301, "0"}, {290, "0"},
                        {302, "desc"}};
    EXPECT_EQ(Pairs(r[2].body.begin(), r[2].body.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_EQ(r[3].handle(), "E3");
    EXPECT_EQ(r[3].body.back(), (std::pair<int, std::string>{302, ""}));
}

TEST(WriteLayerStates, SavedLayerGroups) {
    struct Case {
        const char* what;
        void (*set)(doc::Layer&);
        Pairs want;
    };
    const std::vector<Case> cases = {
        {"plain", [](doc::Layer&) {},
         {{330, "11"}, {90, "8"}, {62, "7"}, {370, "-3"}, {331, "16"}, {1, "Color_7"}, {440, "0"}}},
        {"off, frozen, locked, not plotted, frozen in new viewports",
         [](doc::Layer& l) { l.on = false, l.frozen = true, l.locked = true, l.plot = false, l.vp_freeze_new = true; },
         {{330, "11"}, {90, "23"}, {62, "7"}, {370, "-3"}, {331, "16"}, {1, "Color_7"}, {440, "0"}}},
        {"ByLayer colour, weight capped, own linetype",
         [](doc::Layer& l) {
             l.color = color::Color::by_layer(), l.lineweight = doc::Lineweight::mm100(250), l.linetype = "dashed";
         },
         {{330, "11"}, {90, "8"}, {62, "255"}, {370, "211"}, {331, "17"}, {1, "Color_255"}, {440, "0"}}},
        {"index 0, ByBlock weight, unknown linetype",
         [](doc::Layer& l) { l.color = color::Color::index(0), l.lineweight = doc::Lineweight::ByBlock, l.linetype = "Odd"; },
         {{330, "11"}, {90, "8"}, {62, "1"}, {370, "-2"}, {331, "16"}, {1, "Color_1"}, {440, "0"}}},
        {"true colour, half transparent",
         [](doc::Layer& l) { l.color = color::Color::true_color(255, 0, 0), l.transparency = 50; },
         {{330, "11"}, {90, "8"}, {62, "1"}, {370, "-3"}, {331, "16"}, {1, "Color_1"}, {440, "33554559"},
          {92, "-1023475712"}}},
        {"transparency past 90, ByBlock colour",
         [](doc::Layer& l) { l.transparency = 95, l.color = color::Color::by_block(), l.lineweight = doc::Lineweight::ByLayer; },
         {{330, "11"}, {90, "8"}, {62, "1"}, {370, "-1"}, {331, "16"}, {1, "Color_1"}, {440, "33554457"}}},
    };
    for (const Case& c : cases) {
        StateFixture f;
        doc::Layer l = doc::Layer::make("Walls");
        c.set(l);
        f.add_state("S", {l}, "E2");
        const auto r = f.write();
        EXPECT_EQ(saved_layer(r.at(2)), c.want) << c.what;
    }
    // The packed true colour reads 0xC2 followed by red, green and blue.
    EXPECT_EQ(static_cast<std::uint32_t>(-1023475712), 0xC2FF0000U);
}

TEST(WriteLayerStates, PlotStyleModeXrefNamesAndMissingRecords) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> mode;
        std::string layer, plot_style;
        bool continuous;
        Pairs want;
    };
    const std::vector<Case> cases = {
        {"named mode", 0, "Walls", " thick ", true,
         {{330, "11"}, {90, "8"}, {62, "7"}, {370, "-3"}, {331, "16"}, {390, "31"}, {440, "0"}}},
        {"named mode, unknown style", 0, "Walls", "Odd", true,
         {{330, "11"}, {90, "8"}, {62, "7"}, {370, "-3"}, {331, "16"}, {390, "30"}, {440, "0"}}},
        {"colour mode", 1, "Walls", "Thick", true,
         {{330, "11"}, {90, "8"}, {62, "7"}, {370, "-3"}, {331, "16"}, {1, "Color_7"}, {440, "0"}}},
        {"xref layer, no Continuous record", std::nullopt, "x|Doors", "Thick", false,
         {{330, "12"}, {90, "8"}, {62, "7"}, {370, "-3"}, {93, "0"}, {1, "Color_7"}, {440, "0"}}},
        {"layer without a record", std::nullopt, "Gone", "Thick", true, {}},
    };
    for (const Case& c : cases) {
        StateFixture f;
        if (c.mode) f.d.header.set("PSTYLEMODE", doc::HVal::integer(*c.mode));
        if (!c.continuous) f.c.linetypes.erase("CONTINUOUS");
        doc::Layer l = doc::Layer::make(c.layer);
        l.plot_style = c.plot_style;
        f.add_state("S", {l}, "E2");
        const auto r = f.write();
        EXPECT_EQ(saved_layer(r.at(2)), c.want) << c.what;
    }
}

TEST(WriteDimAssoc, ObjectsInHandleOrderWithTheirReferences) {
    ctx::WriteContext c;
    ctx::OsnapRef plain{1, doc::Handle{0x2A}, 0, 0.5, {1, 2, 3}, std::nullopt};
    ctx::OsnapRef crossing{3, doc::Handle{0x2B}, 5, 0.0, {4, 5, 6}, doc::Handle{0x2C}};
    c.assoc[doc::Handle{0x300}] = {"B0", "B1", 2, {crossing}};
    c.assoc[doc::Handle{0x30}] = {"A0", "A1", 1, {plain}};
    TagWriter w;
    write_dim_assoc(w, c);
    const auto r = records(pairs_of(w.tags));
    ASSERT_EQ(r.size(), 4U);
    EXPECT_EQ(r[0].body, (Pairs{{5, "A0"}, {102, "{ACAD_REACTORS"}, {330, "30"}, {102, "}"}, {330, "30"},
                                {100, "AcDbDictionary"}, {280, "1"}, {281, "1"}, {3, "ACAD_DIMASSOC"}, {360, "A1"}}));
    EXPECT_EQ(r[1].body, (Pairs{{5, "A1"}, {102, "{ACAD_REACTORS"}, {330, "A0"}, {102, "}"}, {330, "A0"},
                                {100, "AcDbDimAssoc"}, {330, "30"}, {90, "1"}, {70, "0"}, {71, "0"},
                                {1, "AcDbOsnapPointRef"}, {72, "1"}, {331, "2A"}, {73, "0"}, {91, "0"}, {301, ""},
                                {40, "0.5"}, {10, "1.0"}, {20, "2.0"}, {30, "3.0"}, {75, "0"}}));
    EXPECT_EQ(r[2].handle(), "B0");
    const Pairs tail = {{1, "AcDbOsnapPointRef"}, {72, "3"}, {331, "2B"}, {73, "2"}, {91, "5"}, {301, ""},
                        {40, "0.0"},  {10, "4.0"},  {20, "5.0"},  {30, "6.0"},  {332, "2C"}, {74, "0"},
                        {92, "0"},    {302, ""},    {75, "0"}};
    EXPECT_EQ(Pairs(r[3].body.end() - static_cast<std::ptrdiff_t>(tail.size()), r[3].body.end()), tail);
}

}  // namespace
}  // namespace quorvane::io
