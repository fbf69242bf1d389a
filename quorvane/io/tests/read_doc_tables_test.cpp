#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/doc/library/library_linetypes.hpp"
#include "quorvane/io/dxf_read/tables.hpp"
#include "read_tables_fixture.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;
using read_tables_test::Read;
using read_tables_test::read;
using read_tables_test::read_into;

const doc::Layer* layer(const Read& r, std::string_view name) {
    for (const auto& l : r.d.layers)
        if (l.name == name) return &l;
    return nullptr;
}

const doc::Linetype* linetype(const Read& r, std::string_view name) {
    for (const auto& l : r.d.linetypes)
        if (l.name == name) return &l;
    return nullptr;
}

const doc::TextStyle* style(const Read& r, std::string_view name) {
    for (const auto& s : r.d.text_styles)
        if (s.name == name) return &s;
    return nullptr;
}

TEST(ReadDocTables, LayerOfTheSameNameReplacedInPlace) {
    const Read r = read({{0, "LAYER"}, {2, "Walls"}, {62, "1"},   {0, "LAYER"}, {2, "Doors"},
                         {0, "LAYER"}, {2, "WALLS"}, {62, "5"},   {6, "DASHED"}, {0, "LAYER"},
                         {2, "0"},     {62, "2"}});
    std::vector<std::string> names;
    for (const auto& l : r.d.layers) names.push_back(l.name);
    const std::size_t zero = 0;
    ASSERT_EQ(r.d.layers.size(), doc::Drawing::bare().layers.size() + 2);
    EXPECT_EQ(r.d.layers[zero].name, "0");
    EXPECT_EQ(r.d.layers[zero].color, color::Color::index(2));
    const auto walls = std::find(names.begin(), names.end(), "WALLS");
    ASSERT_NE(walls, names.end());
    EXPECT_LT(walls - names.begin(), std::find(names.begin(), names.end(), "Doors") - names.begin());
    const doc::Layer* w = layer(r, "WALLS");
    EXPECT_EQ(w->color, color::Color::index(5));
    EXPECT_EQ(w->linetype, "DASHED");
    EXPECT_EQ(layer(r, "Walls"), nullptr);
}

// A drawing may already hold names that fold alike; the first one is the one
// a look-up finds, so it is the one replaced.
TEST(ReadDocTables, ReplacementHitsTheFirstOfNamesThatFoldAlike) {
    Read r;
    r.d.layers.push_back(doc::Layer::make("a"));
    r.d.layers.push_back(doc::Layer::make("A"));
    const std::size_t first = r.d.layers.size() - 2;
    read_into(r, {{0, "LAYER"}, {2, "a"}, {62, "4"}});
    ASSERT_EQ(r.d.layers.size(), first + 2);
    EXPECT_EQ(r.d.layers[first].color, color::Color::index(4));
    EXPECT_EQ(r.d.layers[first + 1].color, color::Color::index(7));
}

TEST(ReadDocTables, LayerColourAndVisibility) {
    struct Case {
        const char* what;
        Pairs groups;
        color::Color color;
        bool on;
    };
    const std::vector<Case> cases{
        {"negative is off", {{62, "-3"}}, color::Color::index(3), false},
        {"zero reads as 1", {{62, "0"}}, color::Color::index(1), true},
        {"absent is 7", {}, color::Color::index(7), true},
        {"above 255 clamps", {{62, "300"}}, color::Color::index(255), true},
        {"true colour keeps 62's on/off", {{62, "-1"}, {420, "1122867"}}, color::Color::true_color(0x11, 0x22, 0x33),
         false},
    };
    for (const Case& c : cases) {
        const Read r = read(Pairs{{0, "LAYER"}, {2, "L"}} + c.groups);
        const doc::Layer* l = layer(r, "L");
        ASSERT_NE(l, nullptr) << c.what;
        EXPECT_EQ(l->color, c.color) << c.what;
        EXPECT_EQ(l->on, c.on) << c.what;
    }
}

TEST(ReadDocTables, LayerLineweights) {
    struct Case {
        Pairs groups;
        doc::Lineweight want;
    };
    const std::vector<Case> cases{
        {{}, doc::Lineweight::Default},         {{{370, "-1"}}, doc::Lineweight::ByLayer},
        {{{370, "-2"}}, doc::Lineweight::ByBlock}, {{{370, "-3"}}, doc::Lineweight::Default},
        {{{370, "25"}}, doc::Lineweight::mm100(25)}, {{{370, "211"}}, doc::Lineweight::mm100(211)},
        {{{370, "212"}}, doc::Lineweight::ByLayer},
        // Files that store the value unsigned, as entities read it.
        {{{370, "65533"}}, doc::Lineweight::Default}, {{{370, "65534"}}, doc::Lineweight::ByBlock},
    };
    for (const Case& c : cases) {
        const Read r = read(Pairs{{0, "LAYER"}, {2, "L"}} + c.groups);
        EXPECT_EQ(layer(r, "L")->lineweight, c.want) << (c.groups.empty() ? "absent" : c.groups[0].second);
    }
}

TEST(ReadDocTables, LayerFlagsPlotStyleTransparencyAndDescription) {
    Read r;
    r.rx.plot_styles["1F"] = "Heavy";
    read_into(r, {{0, "LAYER"},
                  {2, "A"},
                  {70, "7"},
                  {290, "0"},
                  {390, " 1f "},
                  {1001, "AcCmTransparency"},
                  {1071, "33554559"},  // 0x0200007F: a = 127
                  {1001, "AcAecLayerStandard"},
                  {1000, ""},
                  {1070, "3"},
                  {1000, "Outer walls"},
                  {0, "LAYER"},
                  {2, "B"},
                  {390, "2A"},
                  {1001, "AcCmTransparency"},
                  {1071, "16777343"}});  // 0x0100007F: not a percentage
    const doc::Layer* a = layer(r, "A");
    EXPECT_TRUE(a->frozen);
    EXPECT_TRUE(a->vp_freeze_new);
    EXPECT_TRUE(a->locked);
    EXPECT_FALSE(a->plot);
    EXPECT_EQ(a->plot_style, "Heavy");
    EXPECT_EQ(a->transparency, 50);
    EXPECT_EQ(a->description, "Outer walls");
    const doc::Layer* b = layer(r, "B");
    EXPECT_FALSE(b->frozen || b->locked || b->vp_freeze_new);
    EXPECT_TRUE(b->plot);
    EXPECT_EQ(b->plot_style, "Normal");
    EXPECT_EQ(b->transparency, 0);
    EXPECT_EQ(b->description, "");
}

TEST(ReadDocTables, LinetypesAreNeverReplaced) {
    const Read r = read({{0, "LTYPE"}, {2, "CONTINUOUS"}, {3, "dashes"}, {49, "0.5"}, {49, "-0.25"},
                         {0, "LTYPE"}, {2, "CENTER"},     {3, "first"},  {49, "1.0"},
                         {0, "LTYPE"}, {2, "Center"},     {3, "second"}, {49, "2.0"}});
    const doc::Linetype* cont = linetype(r, "Continuous");
    ASSERT_NE(cont, nullptr);
    EXPECT_TRUE(cont->pattern.empty());
    EXPECT_EQ(linetype(r, "CONTINUOUS"), nullptr);
    EXPECT_EQ(linetype(r, "Center"), nullptr);
    const doc::Linetype* center = linetype(r, "CENTER");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->description, "first");
    ASSERT_EQ(center->pattern.size(), 1u);
    EXPECT_EQ(center->pattern[0].length, 1.0);
}

TEST(ReadDocTables, LinetypeElementsWithTextAndShapes) {
    // The STYLE records stand after the LTYPE that names them.
    const Read r = read({{0, "LTYPE"},  {2, "GAS"},  {5, "20"},   {44, "9"},   {49, "0.5"}, {74, "2"},
                         {9, "GAS"},    {340, "1a"}, {44, "0.1"}, {50, "30"},  {49, "-0.2"}, {74, "0"},
                         {9, "lost"},   {44, "7"},   {49, "0.3"}, {74, "6"},   {75, "9"},   {49, "0.4"},
                         {74, "5"},     {75, "132"}, {46, "2"},   {340, "1B"}, {49, "0.6"}, {74, "4"},
                         {75, "70000"}, {1001, "QUORVANE"},      {1000, "x"},
                         {0, "STYLE"},  {2, "Mono"}, {5, "1A"},
                         {0, "STYLE"},  {2, ""},     {5, "1B"},   {70, "1"},   {3, "ltypeshp.shx"}});
    const doc::Linetype* gas = linetype(r, "GAS");
    ASSERT_NE(gas, nullptr);
    ASSERT_EQ(gas->pattern.size(), 5u);
    const auto& text = gas->pattern[0];
    EXPECT_EQ(text.length, 0.5);
    EXPECT_EQ(text.text, "GAS");
    EXPECT_EQ(text.style, "Mono");
    EXPECT_EQ(text.offset_x, 0.1);
    EXPECT_EQ(text.rotation, 30.0);
    const auto& gap = gas->pattern[1];
    EXPECT_EQ(gap.length, -0.2);
    EXPECT_FALSE(gap.text || gap.shape);
    EXPECT_EQ(gap.offset_x, 0.0);
    EXPECT_EQ(gas->pattern[2].text, "");
    EXPECT_FALSE(gas->pattern[2].shape);
    const auto& shape = gas->pattern[3];
    EXPECT_EQ(shape.shape, 132);
    EXPECT_EQ(shape.scale, 2.0);
    EXPECT_EQ(shape.flags, doc::library::kDashAbsoluteRotation);
    // Its 340 names an unnamed shape-file record: the file stands for the
    // style, so that a write gives the shape its own shape-file record again.
    EXPECT_EQ(shape.style, "ltypeshp.shx");
    EXPECT_EQ(gas->pattern[4].shape, 0);
}

TEST(ReadDocTables, TextStyles) {
    struct Case {
        const char* what;
        Pairs groups;
        std::string font;
    };
    const Pairs own_arial{{1001, "QUORVANE"}, {1000, "FONT"}, {1000, "Arial"}};
    const std::vector<Case> cases{
        {"font from ACAD data, trimmed", Pairs{{3, ""}, {1001, "ACAD"}, {1000, "  Arial "}}, "Arial"},
        {"txt stands for the family", Pairs{{3, "TXT"}} + own_arial, "Arial"},
        // The font table maps open families to the Windows files standing for them.
        {"windows file of the family",
         Pairs{{3, "C:\\Windows\\Fonts\\ARIAL.TTF"}, {1001, "QUORVANE"}, {1000, "FONT"}, {1000, "Liberation Sans"}},
         "Liberation Sans"},
        {"another font stays", Pairs{{3, "simplex.shx"}} + own_arial, "simplex.shx"},
        {"FONT without a value", Pairs{{3, "txt"}, {1001, "QUORVANE"}, {1000, "FONT"}, {1070, "1"}}, "txt"},
    };
    for (const Case& c : cases) {
        const Read r = read(Pairs{{0, "STYLE"}, {2, "S"}} + c.groups);
        ASSERT_NE(style(r, "S"), nullptr) << c.what;
        EXPECT_EQ(style(r, "S")->font, c.font) << c.what;
    }
}

TEST(ReadDocTables, TextStyleFlagsAndReplacement) {
    const Read r = read({{0, "STYLE"}, {2, ""},   {70, "1"},  {3, "shapes.shx"},
                         {0, "STYLE"}, {2, "STANDARD"}, {3, "romans.shx"}, {4, "big.shx"}, {71, "6"}, {70, "4"},
                         {40, "2.5"},  {41, "0.8"}, {50, "15"}, {1001, "AcadAnnotative"}, {1000, "AnnotativeData"},
                         {1002, "{"},  {1070, "1"}, {1070, "1"}, {1002, "}"}});
    ASSERT_EQ(r.d.text_styles.size(), doc::Drawing::bare().text_styles.size());
    const doc::TextStyle* s = style(r, "STANDARD");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(style(r, "Standard"), nullptr);
    EXPECT_EQ(s->font, "romans.shx");
    EXPECT_EQ(s->big_font, "big.shx");
    EXPECT_TRUE(s->backwards);
    EXPECT_TRUE(s->upside_down);
    EXPECT_TRUE(s->vertical);
    EXPECT_EQ(s->height, 2.5);
    EXPECT_EQ(s->width_factor, 0.8);
    EXPECT_DOUBLE_EQ(s->oblique, 0.2617993877991494);
    EXPECT_TRUE(s->annotative);
}

TEST(ReadDocTables, HandleLookupsAndBlockRecordSettings) {
    Read r;
    read_into(r, {{0, "TABLE"},        {2, "BLOCK_RECORD"}, {0, "BLOCK_RECORD"}, {5, "a1"},   {2, "Door"},
                  {70, "300"},         {0, "BLOCK_RECORD"}, {5, "A2"},           {2, "Win"},  {70, "4"},
                  {280, "0"},          {0, "ENDTAB"},       {0, "LAYER"},        {5, " 10 "}, {2, "Walls"},
                  {0, "LAYER"},        {2, "NoHandle"},     {0, "UCS"},          {5, "11"},   {2, "Front"},
                  {0, "LTYPE"},        {5, "12"},           {2, "DOT"},          {0, "STYLE"}, {5, "13"},
                  {2, " Notes "}});
    EXPECT_EQ(r.rx.blocks.at("A1"), "Door");
    EXPECT_EQ(r.rx.blocks.at("A2"), "Win");
    EXPECT_EQ(r.rx.block_settings.at("DOOR"), (BlockSettings{0, true}));
    EXPECT_EQ(r.rx.block_settings.at("WIN"), (BlockSettings{4, false}));
    EXPECT_EQ(r.rx.layers.at("10"), "Walls");
    EXPECT_EQ(r.rx.layers.size(), 1u);
    EXPECT_NE(layer(r, "NoHandle"), nullptr);
    EXPECT_EQ(r.rx.ucs_names.at("11"), "Front");
    EXPECT_EQ(r.rx.linetypes.at("12"), "DOT");
    EXPECT_EQ(r.rx.text_styles.at("13"), " Notes ");

    // A later section adds to the lookups; a repeated key keeps the last value.
    read_into(r, {{0, "LAYER"}, {5, "10"}, {2, "Other"}, {0, "LAYER"}, {5, "14"}, {2, "More"}});
    EXPECT_EQ(r.rx.layers.at("10"), "Other");
    EXPECT_EQ(r.rx.layers.at("14"), "More");
}

TEST(ReadDocTables, ArrayParametersOfBlockRecords) {
    const std::string json = R"({"source":"CHAIR","kind":{"type":"rect","cols":3,"rows":2,"colSpacing":1.0,)"
                             R"("rowSpacing":1.0}})";
    const Pairs own{{1001, "QUORVANE"}, {1000, "ARRAY"}, {1002, "{"}, {1000, json}, {1002, "}"}};
    const Pairs broken{{1001, "QUORVANE"}, {1000, "ARRAY"}, {1002, "{"}, {1000, "{\"source\":"}, {1002, "}"}};
    const Read r = read(Pairs{{0, "BLOCK_RECORD"}, {5, "30"}, {2, "*U1"}} + own +
                        Pairs{{0, "BLOCK_RECORD"}, {5, "31"}, {2, "*U2"}} + broken);
    ASSERT_EQ(r.rx.array_params.size(), 1u);
    EXPECT_EQ(r.rx.array_params.at("*U1").source, "CHAIR");
}

TEST(ReadDocTables, NamedUcsReplacedInPlace) {
    const Read r = read({{0, "UCS"}, {2, "Front"}, {10, "1"},  {20, "2"},  {30, "3"}, {0, "UCS"}, {2, "Side"},
                         {0, "UCS"}, {2, "FRONT"}, {11, "0"},  {21, "1"},  {31, "0"}, {12, "0"}, {22, "0"},
                         {32, "1"},  {0, "UCS"},   {2, ""}});
    ASSERT_EQ(r.d.ucs.size(), 2u);
    EXPECT_EQ(r.d.ucs[0].name, "FRONT");
    EXPECT_EQ(r.d.ucs[0].origin, (geom::Vec3{0, 0, 0}));
    EXPECT_EQ(r.d.ucs[0].x_axis, (geom::Vec3{0, 1, 0}));
    EXPECT_EQ(r.d.ucs[0].y_axis, (geom::Vec3{0, 0, 1}));
    EXPECT_EQ(r.d.ucs[1].name, "Side");
}

TEST(ReadDocTables, SectionOfOnlyTableMarkersChangesNothing) {
    const Read r = read({{0, "TABLE"}, {2, "LAYER"}, {70, "0"}, {0, "ENDTAB"}, {0, "APPID"}, {2, "QUORVANE"}});
    const doc::Drawing bare = doc::Drawing::bare();
    EXPECT_EQ(r.d.layers, bare.layers);
    EXPECT_EQ(r.d.linetypes, bare.linetypes);
    EXPECT_EQ(r.d.text_styles, bare.text_styles);
    EXPECT_EQ(r.d.dim_styles, bare.dim_styles);
    EXPECT_TRUE(r.rx.layers.empty() && r.rx.blocks.empty());
}

// Many records under few names: every one meets its earlier namesake through
// the index, and the first-appended position stays.
TEST(ReadDocTables, ManyRecordsUnderRepeatedNames) {
    Pairs records;
    for (int k = 0; k < 20000; ++k) {
        records.push_back({0, "LAYER"});
        records.push_back({2, ((k / 1000) % 2 == 0 ? "Layer" : "LAYER") + std::to_string(k % 1000)});
        records.push_back({62, std::to_string(1 + k % 200)});
    }
    const Read r = read(records);
    const std::size_t base = doc::Drawing::bare().layers.size();
    ASSERT_EQ(r.d.layers.size(), base + 1000);
    EXPECT_EQ(r.d.layers[base].name, "LAYER0");  // the last record of each name spells it so
    EXPECT_EQ(r.d.layers[base + 999].name, "LAYER999");
    EXPECT_EQ(r.d.layers[base + 999].color, color::Color::index(1 + 19999 % 200));
}

}  // namespace
