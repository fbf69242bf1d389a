#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/entities/line.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_read/apply_objects.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/layouts.hpp"
#include "quorvane/io/dxf_read/objects.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;

doc::Entity line(std::uint64_t h) { return doc::Entity{doc::Handle{h}, doc::Common{}, doc::Line{}}; }

// The drawing the objects stage sees: one layout "Sheet" with line 40, lines
// 20 and 21 in model space.
struct Fixture {
    doc::Drawing d = doc::Drawing::bare();
    ReadContext rx;

    Fixture() {
        d.layouts.clear();
        d.layouts.push_back(doc::Layout::make("Sheet", 1));
        d.layouts[0].paper.push(line(0x40));
        d.model.push(line(0x20));
        d.model.push(line(0x21));
    }

    // Gathers the OBJECTS section and applies it.
    void apply(const Pairs& records) {
        objects::Objects o;
        const auto rec = records.empty() ? read_test::Rec{} : parse(records);
        std::vector<document::LayoutRecord> layouts;
        document::read_objects(rec.all(), o, layouts);
        o.apply(d, rx);
    }
};

// A root dictionary filing one own entry and its XRECORD.
Pairs own_entry(const std::string& name, const std::string& handle, const std::vector<std::string>& pieces) {
    Pairs p = {{0, "DICTIONARY"}, {5, "R" + handle}, {3, name}, {350, handle},
               {0, "XRECORD"},    {5, handle},       {330, "R" + handle}, {100, "AcDbXrecord"}, {280, "1"}};
    for (const auto& piece : pieces) p.push_back({1, piece});
    return p;
}

std::optional<std::string> header_text(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = d.header.get(name);
    if (v == nullptr || v->get_str() == nullptr) return std::nullopt;
    return *v->get_str();
}

TEST(ReadDocApply, WipeoutFrameAndCurrentMultileaderStyle) {
    struct Case {
        const char* what;
        Pairs records;
        std::optional<std::int64_t> frame;
        std::optional<std::string> mleader_style;
    };
    const std::vector<Case> cases = {
        {"both set", Pairs{{0, "WIPEOUTVARIABLES"}, {70, "1"}} + own_entry("QUORVANE_MLEADERSTYLE", "E1", {" Notes "}),
         1, "Notes"},
        {"nothing in the file keeps the header", {}, 2, "Header"},
        {"a blank entry keeps the header", own_entry("QUORVANE_MLEADERSTYLE", "E1", {"   "}), 2, "Header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.d.header.set("WIPEOUTFRAME", doc::HVal::integer(2));
        f.d.header.set("CMLEADERSTYLE", doc::HVal::str("Header"));
        f.apply(c.records);
        EXPECT_EQ(f.d.header.get("WIPEOUTFRAME")->as_i64(), c.frame);
        EXPECT_EQ(header_text(f.d, "CMLEADERSTYLE"), c.mleader_style);
    }
}

TEST(ReadDocApply, CurrentUcsName) {
    const geom::Vec3 origin{1.0, 2.0, 0.0}, x{0.0, 1.0, 0.0}, y{-1.0, 0.0, 0.0};
    struct Case {
        const char* what;
        std::optional<std::string> header;
        Pairs records;
        bool frame_matches;
        std::optional<std::string> result;
    };
    const std::vector<Case> cases = {
        {"the header name finds the record's spelling", "front", {}, true, "Front"},
        {"no matching record empties a header name", "front", {}, false, ""},
        {"a name no record has empties it", "Side", {}, true, ""},
        {"the own entry names a matching record", std::nullopt, own_entry("QUORVANE_UCSNAME", "E1", {"FRONT"}), true,
         "Front"},
        {"the own entry naming nothing sets nothing", std::nullopt, own_entry("QUORVANE_UCSNAME", "E1", {"Side"}),
         true, std::nullopt},
        {"a blank header name falls back to the own entry", "  ", own_entry("QUORVANE_UCSNAME", "E1", {"front"}),
         true, "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.d.ucs.push_back(doc::Ucs{"Front", origin, x, y});
        if (c.header) f.d.header.set("UCSNAME", doc::HVal::str(*c.header));
        f.d.header.set("UCSORG", doc::HVal::point(c.frame_matches ? origin : geom::Vec3{9.0, 9.0, 0.0}));
        f.d.header.set("UCSXDIR", doc::HVal::point(x));
        f.d.header.set("UCSYDIR", doc::HVal::point(y));
        f.apply(c.records);
        EXPECT_EQ(header_text(f.d, "UCSNAME"), c.result);
    }
}

TEST(ReadDocApply, AnnotationScales) {
    const Pairs two = {{0, "SCALE"}, {300, "1:2"}, {140, "1"}, {141, "2"},
                       {0, "SCALE"}, {300, "1:3"}, {140, "1"}, {141, "3"}};
    struct Case {
        const char* what;
        Pairs records;
        doc::HVal measurement;
        std::vector<std::string> names;
    };
    std::vector<std::string> metric;
    for (const auto& s : doc::metric_scales()) metric.push_back(s.name);
    const std::vector<Case> cases = {
        {"the file's scales win over the metric list", two, doc::HVal::integer(1), {"1:2", "1:3"}},
        {"metric drawings without scales get the metric list", {}, doc::HVal::integer(1), metric},
        {"a real 1.0 is metric too", {}, doc::HVal::real(1.0), metric},
        {"imperial drawings keep their list", {}, doc::HVal::integer(0), {"keep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.d.anno_scales = {doc::AnnoScale::make("keep", 1.0, 1.0)};
        f.d.header.set("MEASUREMENT", c.measurement);
        f.apply(c.records);
        std::vector<std::string> names;
        for (const auto& s : f.d.anno_scales) names.push_back(s.name);
        EXPECT_EQ(names, c.names);
    }
}

Pairs layout_with(const std::string& name, const Pairs& more) {
    return Pairs{{0, "LAYOUT"}, {100, "AcDbPlotSettings"}, {100, "AcDbLayout"}, {1, name}, {71, "1"}} + more;
}

TEST(ReadDocApply, LayoutUcs) {
    const Pairs world = {{13, "0"}, {23, "0"}, {33, "0"}, {16, "1"}, {26, "0"}, {36, "0"},
                         {17, "0"}, {27, "1"}, {37, "0"}};
    const Pairs turned = {{13, "1"}, {23, "2"}, {33, "0"}, {16, "0"}, {26, "1"}, {36, "0"},
                          {17, "-1"}, {27, "0"}, {37, "0"}};
    const Pairs parallel = {{13, "1"}, {16, "1"}, {17, "2"}};
    struct Case {
        const char* what;
        Pairs record;
        std::optional<doc::Ucs> ucs;
    };
    const doc::Ucs kept{"Kept", {}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
    const std::vector<Case> cases = {
        {"the world frame without a record keeps the layout's", layout_with("Sheet", world), kept},
        {"the world frame naming a matching record", layout_with("Sheet", world + Pairs{{345, "u1"}}),
         doc::Ucs{"Plan", {}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}}},
        {"another frame without a name", layout_with("Sheet", turned),
         doc::Ucs{"", {1.0, 2.0, 0.0}, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}}},
        {"a record whose frame differs gives no name", layout_with("Sheet", turned + Pairs{{345, "U1"}}),
         doc::Ucs{"", {1.0, 2.0, 0.0}, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}}},
        {"parallel axes are unusable", layout_with("Sheet", parallel), kept},
        {"the layout name is compared exactly", layout_with("SHEET", turned), kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.d.ucs.push_back(doc::Ucs{"Plan", {}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}});
        f.rx.ucs_names["U1"] = "plan";
        f.d.layouts[0].current_ucs = kept;
        f.apply(c.record);
        EXPECT_EQ(f.d.layouts[0].current_ucs, c.ucs);
    }
}

TEST(ReadDocApply, Groups) {
    Fixture f;
    f.d.groups.push_back(doc::Group{"Old", "kept", true, {}});
    f.d.groups.push_back(doc::Group{"doors", "old doors", true, {}});
    f.apply({{0, "DICTIONARY"}, {5, "D"}, {3, "Doors"}, {350, "G1"}, {3, "Walls"}, {350, "G2"},
             {3, "DOORS"}, {350, "G3"}, {3, ""}, {350, "G4"},
             {0, "GROUP"}, {5, "g1"}, {300, "first"}, {340, "20"}, {340, "40"}, {340, "20"}, {340, "99"},
             {340, "zz"},
             {0, "GROUP"}, {5, "G2"}, {71, "0"}, {340, "21"},
             {0, "GROUP"}, {5, "G3"}, {300, "second"}, {340, "21"},
             {0, "GROUP"}, {5, "G4"}, {340, "21"},
             {0, "GROUP"}, {5, "G5"}, {340, "21"}});
    ASSERT_EQ(f.d.groups.size(), 3u);
    EXPECT_EQ(f.d.groups[0], (doc::Group{"Old", "kept", true, {}}));
    // G1 replaced the drawing's "doors", then G3 replaced G1, spelled as filed.
    EXPECT_EQ(f.d.groups[1], (doc::Group{"DOORS", "second", true, {doc::Handle{0x21}}}));
    EXPECT_EQ(f.d.groups[2], (doc::Group{"Walls", "", false, {doc::Handle{0x21}}}));
}

TEST(ReadDocApply, GroupMembersRepeatAndMustExist) {
    Fixture f;
    f.apply({{0, "DICTIONARY"}, {5, "D"}, {3, "Doors"}, {350, "G1"},
             {0, "GROUP"}, {5, "G1"}, {340, "20"}, {340, "99"}, {340, "40"}, {340, "20"}, {340, "zz"}});
    ASSERT_EQ(f.d.groups.size(), 1u);
    const std::vector<doc::Handle> members = {doc::Handle{0x20}, doc::Handle{0x40}, doc::Handle{0x20}};
    EXPECT_EQ(f.d.groups[0].members, members);
}

// ---- layer states ----

struct States : Fixture {
    States() {
        d.layers.push_back(doc::Layer::make("Walls"));
        rx.layers["A1"] = "WALLS";
        rx.linetypes["B1"] = "Dashed";
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& s : d.layer_states) out.push_back(s.name);
        return out;
    }
};

// The LAYER table's extension dictionary filing the ACAD_LAYERSTATES
// dictionary `dict`, which files the given (name, XRECORD handle) entries.
Pairs state_dictionary(const std::string& dict, const std::vector<std::pair<std::string, std::string>>& entries) {
    Pairs p = {{0, "DICTIONARY"}, {5, "X" + dict}, {3, "ACAD_LAYERSTATES"}, {360, dict},
               {0, "DICTIONARY"}, {5, dict}, {330, "X" + dict}};
    for (const auto& [name, handle] : entries) p = p + Pairs{{3, name}, {350, handle}};
    return p;
}

Pairs state_record(const std::string& handle, const std::string& owner, const std::string& color) {
    return {{0, "XRECORD"}, {5, handle}, {102, "{ACAD_REACTORS"}, {330, owner}, {102, "}"}, {330, owner},
            {100, "AcDbXrecord"}, {91, "2047"}, {301, "0"}, {330, "a1"}, {90, "0"}, {62, color}, {331, "b1"}};
}

Pairs own_states(const std::vector<std::string>& names) {
    std::vector<doc::LayerState> states;
    for (const auto& n : names) states.push_back(doc::LayerState::make(n, {}, "0"));
    return own_entry("QUORVANE_LAYERSTATES", "E9", *io::dxf_ext::layer_state_chunks(states));
}

TEST(ReadDocApply, LayerStatesFromBothStoredForms) {
    struct Case {
        const char* what;
        Pairs records;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"standard first, own states of other names after",
         state_dictionary("D1", {{"Plan", "S1"}}) + state_record("S1", "D1", "1") + own_states({"Plan", "Elec"}),
         {"Plan", "Elec"}},
        {"own names are compared exactly",
         state_dictionary("D1", {{"Plan", "S1"}}) + state_record("S1", "D1", "1") + own_states({"plan"}),
         {"Plan", "plan"}},
        {"a record owned by something else is not read",
         state_dictionary("D1", {{"Plan", "S1"}, {"Elec", "S2"}}) + state_record("S1", "D1", "1") +
             state_record("S2", "ZZ", "1"),
         {"Plan"}},
        {"two dictionaries are both read",
         state_dictionary("D1", {{"Plan", "S1"}}) + state_dictionary("D2", {{"Elec", "S2"}}) +
             state_record("S2", "D2", "1") + state_record("S1", "D1", "1"),
         {"Elec", "Plan"}},
        {"no source leaves none", {}, {}},
        {"only the own entry", own_states({"A", "B", "A"}), {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        States f;
        f.d.layer_states.push_back(doc::LayerState::make("Stale", {}, "0"));
        f.apply(c.records);
        EXPECT_EQ(f.names(), c.names);
    }
}

TEST(ReadDocApply, LayerStateNamesFoldTogether) {
    States f;
    f.apply(state_dictionary("D1", {{"Plan", "S1"}, {"PLAN", "S2"}}) + state_record("S1", "D1", "1") +
            state_record("S2", "D1", "5"));
    ASSERT_EQ(f.d.layer_states.size(), 1u);
    const auto& s = f.d.layer_states[0];
    EXPECT_EQ(s.name, "Plan");
    ASSERT_EQ(s.layers.size(), 1u);
    // The data of the PLAN record, resolved through the file's handles.
    EXPECT_EQ(s.layers[0].name, "Walls");
    EXPECT_EQ(s.layers[0].color, color::Color::index(5));
    EXPECT_EQ(s.layers[0].linetype, "Dashed");
}

TEST(ReadDocApply, LayerStatePlotStyleMode) {
    struct Case {
        std::optional<std::int64_t> mode;
        std::string plot_style;
    };
    const std::vector<Case> cases = {{0, "Named"}, {1, "Normal"}, {std::nullopt, "Normal"}};
    for (const Case& c : cases) {
        States f;
        if (c.mode) f.d.header.set("PSTYLEMODE", doc::HVal::integer(*c.mode));
        f.apply(state_dictionary("D1", {{"Plan", "S1"}}) + state_record("S1", "D1", "1") + Pairs{{1, "Named"}});
        ASSERT_EQ(f.d.layer_states.size(), 1u);
        ASSERT_EQ(f.d.layer_states[0].layers.size(), 1u);
        EXPECT_EQ(f.d.layer_states[0].layers[0].plot_style, c.plot_style);
    }
}

TEST(ReadDocApply, AFileWithoutObjectsStillRunsEveryStep) {
    Fixture f;
    f.d.header.set("UCSNAME", doc::HVal::str("Nowhere"));
    f.d.header.set("UCSORG", doc::HVal::point({}));
    f.d.header.set("UCSXDIR", doc::HVal::point({1.0, 0.0, 0.0}));
    f.d.header.set("UCSYDIR", doc::HVal::point({0.0, 1.0, 0.0}));
    f.d.header.set("MEASUREMENT", doc::HVal::integer(1));
    f.d.layer_states.push_back(doc::LayerState::make("Stale", {}, "0"));
    objects::Objects o;
    o.apply(f.d, f.rx);
    EXPECT_EQ(header_text(f.d, "UCSNAME"), std::optional<std::string>{""});
    EXPECT_EQ(f.d.anno_scales.size(), doc::metric_scales().size());
    EXPECT_TRUE(f.d.layer_states.empty());
}

}  // namespace
