#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "quorvane/io/tests/write_entity_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace write_entity_test;
using dxf_write::ctx::WriteContext;
using K = doc::EntityKind;
using Strings = std::vector<std::string>;

WriteContext release(dxf_write::Version v) {
    WriteContext c;
    c.release = v;
    return c;
}

doc::Text plain_text(std::string value) {
    doc::Text t;
    t.insert = {1, 2, 0};
    t.height = 2.5;
    t.value = std::move(value);
    return t;
}

doc::MText mtext(std::string contents) {
    doc::MText m;
    m.insert = {1, 2, 0};
    m.height = 2;
    m.width = 30;
    m.contents = std::move(contents);
    return m;
}

doc::Attrib attribute(std::string tag, std::string value) {
    doc::Attrib a;
    a.tag = std::move(tag);
    a.text = plain_text(std::move(value));
    return a;
}

doc::Attrib multiline(std::string tag) {
    doc::Attrib a = attribute(std::move(tag), "one two");
    a.multiline = doc::MultilineAttrib{mtext("one two"), "one two"};
    return a;
}

doc::Insert reference(std::vector<doc::Attrib> attribs = {}) {
    doc::Insert x;
    x.block = "Door";
    x.insert = {5, 6, 0};
    x.scale = {2, 2, 1};
    x.rotation = M_PI / 2;
    x.attribs = std::move(attribs);
    return x;
}

// A drawing whose block "Door" defines the attribute "NUM" on layer "0" in red.
doc::Drawing door_drawing() {
    doc::Drawing d = doc::Drawing::bare();
    doc::Block b = doc::Block::make("Door");
    doc::Common red;
    red.color = color::Color::index(1);
    b.entities.push(make(0x90, K{std::in_place_index<K::AttDefKind>, attribute("NUM", "1")}, red));
    d.blocks["Door"] = std::make_shared<const doc::Block>(std::move(b));
    return d;
}

TEST(WriteEntityText, EveryKindReadsBackAsWritten) {
    doc::Text t = plain_text("tab\there ^caret");
    t.rotation = 0.5;
    t.width_factor = 0.8;
    t.oblique = 0.2;
    t.style = "Notes";
    doc::Common thick;
    thick.thickness = 1.5;

    doc::MText m = mtext(std::string(600, 'x') + "\nend \\P");
    m.rotation = 1.0;
    m.attach = 5;
    m.line_spacing = 1.5;
    m.line_spacing_exact = true;
    doc::MText cols = mtext("columns");
    cols.columns = doc::MTextColumns{doc::MTextColumnType::Static, 2, 1.5, 40, false, {}, false};

    doc::Attrib def = attribute("NUM", "12");
    def.prompt = "Number^?";
    def.invisible = true;
    def.modes.verify = true;
    def.modes.lock_position = true;

    doc::Attrib own = attribute("NAME", "Front");
    own.props.layer = "Labels";
    own.props.color = color::Color::index(5);
    doc::Insert grid = reference();
    grid.cols = 3;
    grid.rows = 2;
    grid.col_spacing = 10;
    grid.row_spacing = 5;

    const std::vector<std::tuple<std::string, doc::Entity, WriteContext>> cases{
        {"text", make(0x60, t, thick), WriteContext{}},
        {"mtext", make(0x61, m), WriteContext{}},
        {"mtext columns, old form", make(0x62, cols), release(dxf_write::Version::R2013)},
        {"mtext columns, embedded form", make(0x62, cols), WriteContext{}},
        {"attribute definition", make(0x63, K{std::in_place_index<K::AttDefKind>, def}), WriteContext{}},
        {"multiline attribute definition", make(0x64, K{std::in_place_index<K::AttDefKind>, multiline("ML")}),
         WriteContext{}},
        {"block reference with attributes", make(0x65, reference({attribute("NUM", "7"), own})), WriteContext{}},
        {"block reference grid", make(0x66, grid), WriteContext{}},
    };
    for (const auto& [what, e, c] : cases) expect_same(e, read_back(e, c), what);
}

TEST(WriteEntityText, MTextContentsInChunksBetweenDirectionAndStyle) {
    struct Case {
        std::string what;
        std::string contents;
        Pairs groups;
    };
    const std::string a250(250, 'a');
    const std::vector<Case> cases{
        {"600 characters", std::string(600, 'b'),
         {{3, std::string(250, 'b')}, {3, std::string(250, 'b')}, {1, std::string(100, 'b')}}},
        {"250 characters", a250, {{1, a250}}},
        {"empty", "", {{1, ""}}},
        {"characters, not bytes", std::string(150, 'c') + std::string(120, 'z') + "\xC3\xA9",
         {{3, std::string(150, 'c') + std::string(100, 'z')}, {1, std::string(20, 'z') + "\xC3\xA9"}}},
        {"escapes are cut after escaping", std::string(249, 'a') + "^x",
         {{3, std::string(249, 'a') + "^"}, {1, " x"}}},
    };
    for (const Case& c : cases) {
        const Pairs p = write(make(0x61, mtext(c.contents)))->pairs();
        auto at72 = std::find(p.begin(), p.end(), std::pair<int, std::string>{72, "5"});
        auto at7 = std::find_if(p.begin(), p.end(), [](const auto& g) { return g.first == 7; });
        ASSERT_TRUE(at72 != p.end() && at7 != p.end()) << c.what;
        EXPECT_EQ(Pairs(at72 + 1, at7), c.groups) << c.what;
    }
}

TEST(WriteEntityText, MTextGroupsAndColumnForms) {
    doc::MText m = mtext("hi");
    m.rotation = M_PI / 2;
    const Pairs p = write(make(0x61, m))->pairs();
    const Pairs body(p.begin() + 6, p.end());
    const Pairs want{{10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {40, "2.0"},   {41, "30.0"}, {71, "1"},
                     {72, "5"},   {1, "hi"},   {7, "Standard"}, {50, "90.0"}, {73, "1"}, {44, "1.0"}};
    EXPECT_EQ(body, want);

    m.columns = doc::MTextColumns{doc::MTextColumnType::Static, 2, 1.5, 40, false, {}, false};
    WriteContext single;
    single.single_entity = true;
    const std::vector<std::tuple<std::string, WriteContext, bool>> forms{
        {"2018", WriteContext{}, true},
        {"2013", release(dxf_write::Version::R2013), false},
        {"2018, one entity on its own", single, false},
    };
    for (const auto& [what, c, embedded] : forms) {
        const Pairs q = write(make(0x61, m), c)->pairs();
        EXPECT_EQ(values(q, 101).size(), embedded ? 1u : 0u) << what;
        EXPECT_EQ(values(q, 75).size(), embedded ? 0u : 1u) << what;
    }
}

TEST(WriteEntityText, BlockReferenceGridAndAttributes) {
    doc::Insert grid = reference();
    grid.cols = 2;
    const Pairs g = write(make(0x65, grid))->pairs();
    EXPECT_EQ(values(g, 100), (Strings{"AcDbEntity", "AcDbMInsertBlock"}));
    EXPECT_EQ(values(g, 70), (Strings{"2"}));
    EXPECT_EQ(values(g, 71), (Strings{"1"}));

    const Pairs one = write(make(0x65, reference()))->pairs();
    EXPECT_EQ(values(one, 100), (Strings{"AcDbEntity", "AcDbBlockReference"}));
    EXPECT_TRUE(values(one, 70).empty() && values(one, 71).empty() && values(one, 66).empty());
    EXPECT_EQ(values(one, 50), (Strings{"90.0"}));
    EXPECT_EQ(record_names(one), (Strings{"INSERT"}));

    doc::Common c;
    c.layer = "Doors";
    const auto out = write(make(0x65, reference({attribute("NUM", "7"), attribute("X", "8")}), c), {}, true,
                           door_drawing());
    const Pairs p = out->pairs();
    EXPECT_EQ(record_names(p), (Strings{"INSERT", "ATTRIB", "ATTRIB", "SEQEND"}));
    EXPECT_EQ(values(p, 5), (Strings{"65", "1000", "1001", "1002"}));
    EXPECT_EQ(values(p, 66), (Strings{"1"}));
    EXPECT_EQ(values(p, 67), (Strings{"1"}));  // the block reference only
    const Pairs first = record_at(p, 1);
    // The definition lies on layer "0" in red: the attribute takes the
    // reference's layer and keeps its definition's colour.
    EXPECT_EQ(Pairs(first.begin(), first.begin() + 7),
              (Pairs{{0, "ATTRIB"}, {5, "1000"}, {330, "65"}, {100, "AcDbEntity"}, {8, "Doors"}, {62, "1"},
                     {100, "AcDbText"}}));
    EXPECT_EQ(values(first, 2), (Strings{"NUM"}));
    EXPECT_EQ(values(record_at(p, 2), 62), Strings{});  // no definition: nothing to carry
    EXPECT_EQ(record_at(p, 3), (Pairs{{0, "SEQEND"}, {5, "1002"}, {330, "65"}, {100, "AcDbEntity"}, {8, "Doors"}}));
}

TEST(WriteEntityText, EmbeddedMTextOnlyFrom2007) {
    doc::Insert x = reference({multiline("ML")});
    const doc::Entity def = make(0x64, K{std::in_place_index<K::AttDefKind>, multiline("ML")});
    for (const auto& [v, embedded] : std::vector<std::pair<dxf_write::Version, bool>>{
             {dxf_write::Version::R2004, false}, {dxf_write::Version::R2007, true}, {dxf_write::Version::R2018, true}}) {
        EXPECT_EQ(values(write(def, release(v))->pairs(), 101).size(), embedded ? 1u : 0u);
        EXPECT_EQ(values(write(make(0x65, x), release(v))->pairs(), 101).size(), embedded ? 1u : 0u);
    }
}

TEST(WriteEntityText, TextThicknessAndAttributeDefinitionHasNone) {
    doc::Common thick;
    thick.thickness = 2;
    const Pairs t = write(make(0x60, plain_text("a"), thick))->pairs();
    EXPECT_EQ(t[6], (std::pair<int, std::string>{39, "2.0"}));
    const Pairs d = write(make(0x63, K{std::in_place_index<K::AttDefKind>, attribute("T", "a")}, thick))->pairs();
    EXPECT_TRUE(values(d, 39).empty());
    EXPECT_EQ(values(d, 100), (Strings{"AcDbEntity", "AcDbText", "AcDbAttributeDefinition"}));
}

}  // namespace
}  // namespace quorvane::io
