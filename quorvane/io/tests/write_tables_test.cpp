#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/library/library_linetypes.hpp"
#include "quorvane/io/dxf_read/tables.hpp"
#include "quorvane/io/dxf_write/tables.hpp"
#include "write_tables_support.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_write;
using write_tables_test::named;
using write_tables_test::Record;
using write_tables_test::records;
using write_tables_test::table;

using Pairs = std::vector<std::pair<int, std::string>>;

geom::Bounds2 box(double x0, double y0, double x1, double y1) { return geom::Bounds2{{x0, y0}, {x1, y1}}; }

struct Written {
    TagWriter w;
    ctx::WriteContext c;
    NameHandles linetypes;
    std::vector<Record> recs;
};

Written write(const doc::Drawing& d, const NameHandles& plot_styles = {}) {
    Written out;
    out.w.plot_styles = plot_styles;
    out.linetypes = sections::write_tables(out.w, d, out.c, box(0, 0, 10, 10), Version::R2018);
    out.recs = records(out.w.tags);
    return out;
}

const Record* by_name(const std::vector<Record>& recs, std::string_view type, std::string_view name) {
    for (const Record& r : recs)
        if (r.name == type && r.s(2) == name) return &r;
    return nullptr;
}

doc::TextStyle style(std::string name, std::string font = std::string{doc::STROKE_FONT}) {
    doc::TextStyle s;
    s.name = std::move(name);
    s.font = std::move(font);
    return s;
}

doc::DashElement element(double length) {
    doc::DashElement e;
    e.length = length;
    return e;
}

TEST(WriteTables, TablesInOrderEachHeadedAndClosed) {
    const doc::Drawing d = doc::Drawing::bare();
    const Written out = write(d);
    ASSERT_GE(out.w.tags.size(), 2u);
    EXPECT_EQ(out.w.tags[0].str(), "SECTION");
    EXPECT_EQ(out.w.tags[1].str(), "TABLES");
    std::vector<std::string> order;
    for (const Record& r : out.recs)
        if (r.name == "TABLE") order.push_back(r.s(2));
    const std::vector<std::string> want = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE"};
    EXPECT_EQ(order, want);
    EXPECT_EQ(named(out.recs, "ENDTAB").size(), want.size());

    // Each head counts its records, and each record names its table as owner.
    const std::vector<std::pair<std::string, std::size_t>> counts = {
        {"LTYPE", d.linetypes.size()}, {"LAYER", d.layers.size()}, {"STYLE", d.text_styles.size()},
        {"VIEW", 0},                   {"UCS", 0},                 {"APPID", 5}};
    for (const auto& [name, count] : counts) {
        const auto head = table(out.recs, name);
        ASSERT_TRUE(head) << name;
        EXPECT_EQ(head->i(70), static_cast<std::int64_t>(count)) << name;
        EXPECT_EQ(head->s(330), "0");
        EXPECT_EQ(head->s(100), "AcDbSymbolTable");
        EXPECT_FALSE(head->has(360)) << name;
        const auto recs = named(out.recs, name);
        ASSERT_EQ(recs.size(), count) << name;
        for (const Record& r : recs) {
            EXPECT_EQ(r.s(330), head->s(5)) << name;
            EXPECT_EQ(r.all(100).front(), "AcDbSymbolTableRecord");
        }
    }
    std::vector<std::string> apps;
    for (const Record& r : named(out.recs, "APPID")) apps.push_back(r.s(2));
    EXPECT_EQ(apps, (std::vector<std::string>{"ACAD", "QUORVANE", "AcadAnnotative", "AcCmTransparency",
                                              "AcAecLayerStandard"}));
}

TEST(WriteTables, LinetypeRecordsAndMaps) {
    doc::Drawing d = doc::Drawing::bare();
    d.linetypes.push_back(doc::Linetype{"Dash|Dot", "d", {element(0.5), element(-0.25), element(0.0)}});
    d.linetypes.push_back(doc::Linetype{"DASH|DOT", "second of the name", {}});
    const Written out = write(d);

    const Record* cont = by_name(out.recs, "LTYPE", "Continuous");
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(cont->from(2), (Pairs{{2, "Continuous"}, {70, "0"}, {3, cont->s(3)}, {72, "65"}, {73, "0"}, {40, "0.0"}}));

    const Record* dash = by_name(out.recs, "LTYPE", "Dash|Dot");
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->from(2), (Pairs{{2, "Dash|Dot"},
                                    {70, "48"},
                                    {3, "d"},
                                    {72, "65"},
                                    {73, "3"},
                                    {40, "0.75"},
                                    {49, "0.5"},
                                    {74, "0"},
                                    {49, "-0.25"},
                                    {74, "0"},
                                    {49, "0.0"},
                                    {74, "0"}}));
    // The first record of a name wins in both maps.
    EXPECT_EQ(out.linetypes.at("DASH|DOT"), dash->s(5));
    EXPECT_EQ(out.c.linetypes.at("DASH|DOT"), dash->s(5));
    EXPECT_EQ(out.c.linetypes.at("CONTINUOUS"), cont->s(5));
}

TEST(WriteTables, EmbeddedTextAndShapesPointAtStyleRecords) {
    doc::Drawing d = doc::Drawing::bare();
    d.text_styles.push_back(style("Notes"));
    auto text = [](std::optional<std::string> style, bool absolute) {
        doc::DashElement e = element(0.2);
        e.text = "GAS";
        e.style = std::move(style);
        e.scale = 0.1;
        e.rotation = 30.0;
        e.offset_x = -0.1;
        e.offset_y = 0.05;
        if (absolute) e.flags = doc::library::kDashAbsoluteRotation;
        return e;
    };
    auto shape = [](std::string file) {
        doc::DashElement e = element(0.3);
        e.shape = std::uint16_t{132};
        e.style = std::move(file);
        return e;
    };
    d.linetypes.push_back(doc::Linetype{"Gas", "", {text(" notes ", true), text("Missing", false), text({}, false)}});
    d.linetypes.push_back(doc::Linetype{"Batt", "", {shape(" ltypeshp.shx"), shape("LTYPESHP.SHX"), shape("notes")}});
    const Written out = write(d);
    const std::string standard = by_name(out.recs, "STYLE", "Standard")->s(5);
    const std::string notes = by_name(out.recs, "STYLE", "Notes")->s(5);

    const Record* gas = by_name(out.recs, "LTYPE", "Gas");
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->all(74), (std::vector<std::string>{"3", "2", "2"}));
    EXPECT_EQ(gas->all(75), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(gas->all(340), (std::vector<std::string>{notes, standard, standard}));
    EXPECT_EQ(gas->from(49), (Pairs{{49, "0.2"}, {74, "3"}, {75, "0"}, {340, notes}, {46, "0.1"}, {50, "30.0"},
                                    {44, "-0.1"}, {45, "0.05"}, {9, "GAS"}, {49, "0.2"}, {74, "2"}, {75, "0"},
                                    {340, standard}, {46, "0.1"}, {50, "30.0"}, {44, "-0.1"}, {45, "0.05"},
                                    {9, "GAS"}, {49, "0.2"}, {74, "2"}, {75, "0"}, {340, standard}, {46, "0.1"},
                                    {50, "30.0"}, {44, "-0.1"}, {45, "0.05"}, {9, "GAS"}}));

    // One nameless STYLE record per shape file, in the spelling met first; a
    // shape naming a text style uses that style.
    std::vector<const Record*> files;
    for (const Record& r : out.recs)
        if (r.name == "STYLE" && r.s(2).empty()) files.push_back(&r);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->from(2), (Pairs{{2, ""}, {70, "1"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"},
                                        {42, "0.2"}, {3, "ltypeshp.shx"}, {4, ""}}));
    EXPECT_EQ(table(out.recs, "STYLE")->i(70), static_cast<std::int64_t>(d.text_styles.size() + 1));
    const Record* batt = by_name(out.recs, "LTYPE", "Batt");
    EXPECT_EQ(batt->all(74), (std::vector<std::string>{"4", "4", "4"}));
    EXPECT_EQ(batt->all(75), (std::vector<std::string>{"132", "132", "132"}));
    EXPECT_EQ(batt->all(340), (std::vector<std::string>{files[0]->s(5), files[0]->s(5), notes}));
    EXPECT_FALSE(batt->has(9));
}

TEST(WriteTables, LayerGroups) {
    struct Case {
        const char* what;
        void (*set)(doc::Layer&);
        Pairs want;  // from group 70 up to the end of the record
    };
    const std::vector<Case> cases = {
        {"plain", [](doc::Layer&) {}, {{70, "0"}, {62, "7"}, {6, "Continuous"}, {370, "-3"}, {390, "N1"}}},
        {"off, index 1",
         [](doc::Layer& l) {
             l.on = false;
             l.color = color::Color::index(1);
         },
         {{70, "0"}, {62, "-1"}, {6, "Continuous"}, {370, "-3"}, {390, "N1"}}},
        {"locked with a bar, frozen in new viewports",
         [](doc::Layer& l) {
             l.name = "x|walls";
             l.locked = true;
             l.vp_freeze_new = true;
             l.frozen = true;
         },
         {{70, "55"}, {62, "7"}, {6, "Continuous"}, {370, "-3"}, {390, "N1"}}},
        {"true colour red",
         [](doc::Layer& l) { l.color = color::Color::true_color(255, 0, 0); },
         {{70, "0"}, {62, "1"}, {420, "16711680"}, {6, "Continuous"}, {370, "-3"}, {390, "N1"}}},
        {"ByLayer and ByBlock clamp",
         [](doc::Layer& l) { l.color = color::Color::by_layer(); },
         {{70, "0"}, {62, "255"}, {6, "Continuous"}, {370, "-3"}, {390, "N1"}}},
        {"not plotted, wide line, blank-padded plot style",
         [](doc::Layer& l) {
             l.plot = false;
             l.lineweight = doc::Lineweight::mm100(300);
             l.plot_style = " screening ";
         },
         {{70, "0"}, {62, "7"}, {6, "Continuous"}, {290, "0"}, {370, "211"}, {390, "S1"}}},
        {"unknown plot style, ByBlock weight",
         [](doc::Layer& l) {
             l.plot_style = "Nope";
             l.lineweight = doc::Lineweight::ByBlock;
         },
         {{70, "0"}, {62, "7"}, {6, "Continuous"}, {370, "-2"}, {390, "N1"}}},
        {"transparency 50 and a description",
         [](doc::Layer& l) {
             l.transparency = 50;
             l.description = "Wände";
         },
         {{70, "0"}, {62, "7"}, {6, "Continuous"}, {370, "-3"}, {390, "N1"}, {1001, "AcCmTransparency"},
          {1071, std::to_string(0x02000000 + 127)}, {1001, "AcAecLayerStandard"}, {1000, ""}, {1000, "Wände"}}},
        {"transparency 95 counts as 90",
         [](doc::Layer& l) { l.transparency = 95; },
         {{70, "0"}, {62, "7"}, {6, "Continuous"}, {370, "-3"}, {390, "N1"}, {1001, "AcCmTransparency"},
          {1071, std::to_string(0x02000000 + 25)}}},
    };
    const NameHandles plot_styles = {{"NORMAL", "N1"}, {"SCREENING", "S1"}};
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        doc::Layer l = doc::Layer::make("L");
        c.set(l);
        d.layers = {l};
        const Written out = write(d, plot_styles);
        const auto layers = named(out.recs, "LAYER");
        ASSERT_EQ(layers.size(), 1u) << c.what;
        EXPECT_EQ(layers[0].from(70), c.want) << c.what;
        EXPECT_EQ(out.w.layers.at(ostrel::base::to_ascii_upper(l.name)), layers[0].s(5)) << c.what;
    }
    // With no plot-style handles at all there is no 390.
    const Written none = write(doc::Drawing::bare());
    EXPECT_FALSE(named(none.recs, "LAYER")[0].has(390));
}

TEST(WriteTables, RgbColourEqualToTwoPaletteEntriesTakesTheLowerIndex) {
    // A true colour that two palette entries share is written as the lower index.
    const auto& pal = color::palette();
    for (int a = 1; a <= 255; ++a) {
        for (int b = a + 1; b <= 255; ++b) {
            if (!(pal[a] == pal[b])) continue;
            doc::Drawing d = doc::Drawing::bare();
            d.layers[0].color = color::Color::true_color(pal[a]);
            EXPECT_EQ(named(write(d).recs, "LAYER")[0].i(62), a);
            return;
        }
    }
    GTEST_SKIP() << "the palette holds no colour twice";
}

TEST(WriteTables, LayerTableCarriesTheLayerStateDictionaryOnlyWithStates) {
    doc::Drawing d = doc::Drawing::bare();
    Written out;
    out.c.layer_states.ext_dict = "E1";
    out.c.layer_states.states_dict = "E2";
    out.c.layer_states.entries = {{0, "E3"}};
    sections::write_tables(out.w, d, out.c, box(0, 0, 1, 1), Version::R2018);
    const auto head = table(records(out.w.tags), "LAYER");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->from(102), (Pairs{{102, "{ACAD_XDICTIONARY"}, {360, "E1"}, {102, "}"}, {330, "0"},
                                      {100, "AcDbSymbolTable"}, {70, std::to_string(d.layers.size())}}));
    EXPECT_EQ(out.c.layer_states.owner, head->s(5));

    const Written plain = write(d);
    EXPECT_FALSE(table(plain.recs, "LAYER")->has(102));
    EXPECT_EQ(plain.c.layer_states.owner, table(plain.recs, "LAYER")->s(5));
}

TEST(WriteTables, TextStyleGroups) {
    doc::Drawing d = doc::Drawing::bare();
    doc::TextStyle slant = style("Slanted", "romans.shx");
    slant.big_font = "big.shx";
    slant.height = 2.5;
    slant.width_factor = 0.8;
    slant.oblique = 0.5235987755982988;
    slant.backwards = slant.upside_down = slant.vertical = slant.annotative = true;
    d.text_styles = {
        style("Standard"),
        slant,
        style("STANDARD", "other.shx"),
    };
    const Written out = write(d);
    const Record* standard = by_name(out.recs, "STYLE", "Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->from(2), (Pairs{{2, "Standard"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"},
                                        {71, "0"}, {42, "0.2"}, {3, "txt"}, {4, ""}, {1001, "QUORVANE"},
                                        {1000, "FONT"}, {1000, "Quorvane Stroke"}}));
    const Record* slanted = by_name(out.recs, "STYLE", "Slanted");
    ASSERT_NE(slanted, nullptr);
    EXPECT_EQ(slanted->from(2), (Pairs{{2, "Slanted"}, {70, "4"}, {40, "2.5"}, {41, "0.8"},
                                       {50, "29.999999999999996"}, {71, "6"}, {42, "0.2"}, {3, "romans.shx"},
                                       {4, "big.shx"}, {1001, "AcadAnnotative"}, {1000, "AnnotativeData"},
                                       {1002, "{"}, {1070, "1"}, {1070, "1"}, {1002, "}"}}));
    // The first record of a name keeps the map entry.
    EXPECT_EQ(out.c.style("standard"), standard->s(5));
    EXPECT_EQ(out.c.style(" Standard"), std::nullopt);
}

TEST(WriteTables, ViewsAndUcs) {
    doc::Drawing d = doc::Drawing::bare();
    doc::NamedView v;
    v.name = "North";
    v.center = {1.0, 0.0};
    v.width = 30.0;
    v.height = 20.0;
    v.twist = -std::numbers::pi / 2.0;
    v.layer_state = "Plan";
    doc::NamedView plain;
    plain.name = "Plain";
    plain.twist = std::nan("");
    doc::NamedView sheet = v;
    sheet.name = "Sheet";
    sheet.layout = "Layout1";
    doc::NamedView bare_sheet = plain;
    bare_sheet.name = "Bare sheet";
    bare_sheet.layout = "Layout2";
    d.views = {v, plain, sheet, bare_sheet};
    d.ucs = {doc::Ucs{"Tilted", {1, 2, 3}, {0, 1, 0}, {-1, 0, 0}}, doc::Ucs{"TILTED", {}, {1, 0, 0}, {0, 1, 0}}};
    const Written out = write(d);

    const Record* north = by_name(out.recs, "VIEW", "North");
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->i(70), 0);
    EXPECT_NEAR(north->f(50), 270.0, 1e-9);
    EXPECT_NEAR(north->f(10), 0.0, 1e-12);
    EXPECT_NEAR(north->f(20), -1.0, 1e-12);
    EXPECT_EQ(north->f(40), 20.0);
    EXPECT_EQ(north->f(41), 30.0);
    EXPECT_EQ(north->from(1001), (Pairs{{1001, "QUORVANE"}, {1000, "LAYERSTATE"}, {1000, "Plan"}}));
    const Record* other = by_name(out.recs, "VIEW", "Plain");
    EXPECT_EQ(other->f(50), 0.0);
    EXPECT_FALSE(other->has(1001));
    // A view of a layout is marked as a paper-space view and names its layout
    // after the layer state.
    const Record* sheet_rec = by_name(out.recs, "VIEW", "Sheet");
    ASSERT_NE(sheet_rec, nullptr);
    EXPECT_EQ(sheet_rec->i(70), 1);
    EXPECT_EQ(sheet_rec->from(1001), (Pairs{{1001, "QUORVANE"}, {1000, "LAYERSTATE"}, {1000, "Plan"},
                                            {1000, "LAYOUT"}, {1000, "Layout1"}}));
    const Record* bare_rec = by_name(out.recs, "VIEW", "Bare sheet");
    ASSERT_NE(bare_rec, nullptr);
    EXPECT_EQ(bare_rec->i(70), 1);
    EXPECT_EQ(bare_rec->from(1001), (Pairs{{1001, "QUORVANE"}, {1000, "LAYOUT"}, {1000, "Layout2"}}));

    const auto ucs = named(out.recs, "UCS");
    ASSERT_EQ(ucs.size(), 2u);
    EXPECT_EQ(ucs[0].from(2), (Pairs{{2, "Tilted"}, {70, "0"}, {10, "1.0"}, {20, "2.0"}, {30, "3.0"},
                                     {11, "0.0"}, {21, "1.0"}, {31, "0.0"}, {12, "-1.0"}, {22, "0.0"},
                                     {32, "0.0"}, {79, "0"}, {146, "0.0"}}));
    // The last record of a name keeps the UCS map entry.
    EXPECT_EQ(out.w.ucs.at("TILTED"), ucs[1].s(5));
}

TEST(WriteTables, EveryPointerNamesAWrittenRecord) {
    doc::Drawing d = doc::Drawing::bare();
    d.layers.push_back(doc::Layer::make("Ébauche"));
    doc::DashElement e = element(0.5);
    e.text = "T";
    e.style = "Standard";
    d.linetypes.push_back(doc::Linetype{"Text", "", {e}});
    d.ucs = {doc::Ucs{"Side", {}, {0, 1, 0}, {0, 0, 1}}};
    d.header.set("UCSORG", doc::HVal::point({0, 0, 0}));
    d.header.set("UCSXDIR", doc::HVal::point({0, 1, 0}));
    d.header.set("UCSYDIR", doc::HVal::point({0, 0, 1}));
    d.header.set("UCSNAME", doc::HVal::str("side"));
    d.views.emplace_back().name = "V";
    const Written out = write(d);
    write_tables_test::expect_handles_resolve(out.w.tags, {330, 340, 345});
    EXPECT_TRUE(out.w.pending_ucs.empty());
}

// What the tables writer writes, the tables reader takes back.
TEST(WriteTables, RoundTripThroughTheReader) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Layer layer = doc::Layer::make("Стены");
    layer.color = color::Color::true_color(12, 34, 56);
    layer.linetype = "Strich·Punkt";
    layer.lineweight = doc::Lineweight::mm100(35);
    layer.on = false;
    layer.locked = true;
    layer.plot = false;
    layer.vp_freeze_new = true;
    layer.transparency = 40;
    layer.description = "外壁 und Innenwände";
    d.layers.push_back(layer);
    doc::DashElement text = element(0.5);
    text.text = "Ω";
    text.style = "Überschrift";
    text.scale = 0.2;
    text.rotation = 15.0;
    text.offset_x = 0.1;
    text.offset_y = -0.05;
    text.flags = doc::library::kDashAbsoluteRotation;
    d.linetypes.push_back(doc::Linetype{"Strich·Punkt", "— · —", {element(1.0), element(-0.5), text}});
    doc::TextStyle heading = style("Überschrift", "romans.shx");
    heading.height = 3.5;
    heading.width_factor = 0.9;
    heading.oblique = 0.25;
    heading.backwards = heading.vertical = heading.annotative = true;
    d.text_styles.push_back(heading);
    d.ucs = {doc::Ucs{"Façade", {1, 2, 0}, {0, 1, 0}, {-1, 0, 0}}};
    doc::NamedView view;
    view.name = "Vue générale";
    view.center = {5.0, -2.0};
    view.width = 40.0;
    view.height = 25.0;
    view.twist = 0.5;
    view.layer_state = "État";
    view.layout = "Présentation 1";
    d.views = {view};
    // Twists whose centres come back exactly.
    d.vport_configs = {doc::VportConfig{"Zwei·Fenster",
                                        {doc::VportTile{{0, 0}, {0.5, 1}, {3, 4}, 10.0, 0.75, std::numbers::pi / 2},
                                         doc::VportTile{{0.5, 0}, {1, 1}, {-3, 7}, 12.5, 1.6, std::numbers::pi}}}};

    Written out = write(d);
    out.w.s(0, "ENDSEC");
    const auto file = write_tables_test::through_file(out.w.tags);
    const auto sections = ostrel::dxf::section_slices(file.list.tags());
    ASSERT_EQ(sections.size(), 1u);

    doc::Drawing back = doc::Drawing::bare();
    io::dxf_read::ReadContext rx;
    io::dxf_read::tables::tables(sections[0].tags, back, rx);

    const doc::Layer* l = back.layer("Стены");
    ASSERT_NE(l, nullptr);
    doc::Layer want = layer;
    want.plot_style = "Normal";  // no plot-style handles were written
    EXPECT_EQ(*l, want);
    const doc::Linetype* lt = back.linetype("Strich·Punkt");
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(*lt, d.linetypes.back());
    const doc::TextStyle* ts = back.text_style("Überschrift");
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(ts->font, "romans.shx");
    EXPECT_NEAR(ts->oblique, 0.25, 1e-15);
    doc::TextStyle ts_want = d.text_styles.back();
    ts_want.oblique = ts->oblique;
    EXPECT_EQ(*ts, ts_want);
    // The stroke font comes back from "txt" through the program's own data.
    EXPECT_EQ(back.text_style("Standard")->font, doc::STROKE_FONT);
    ASSERT_EQ(back.ucs.size(), 1u);
    EXPECT_EQ(back.ucs[0], d.ucs[0]);
    ASSERT_EQ(back.views.size(), 1u);
    EXPECT_EQ(back.views[0].name, view.name);
    EXPECT_EQ(back.views[0].layer_state, view.layer_state);
    EXPECT_EQ(back.views[0].layout, view.layout);
    EXPECT_NEAR(back.views[0].center.x, view.center.x, 1e-9);
    EXPECT_NEAR(back.views[0].center.y, view.center.y, 1e-9);
    EXPECT_NEAR(back.views[0].twist, view.twist, 1e-12);
    EXPECT_EQ(back.views[0].height, view.height);
    EXPECT_EQ(back.views[0].width, view.width);
    ASSERT_EQ(back.vport_configs.size(), 1u);
    EXPECT_EQ(back.vport_configs[0], d.vport_configs[0]);
}

}  // namespace
