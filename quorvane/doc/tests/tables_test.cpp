#include "quorvane/doc/store/tables.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"

#include <gtest/gtest.h>

#include "quorvane/base/tests/read_cases.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvane::doc {
namespace {

TEST(SymbolTables, NewRecordsTakeTheirDefaults) {
    const Layer layer = Layer::make("Walls");
    Layer want;
    want.name = "Walls";
    EXPECT_EQ(layer, want);
    EXPECT_EQ(layer.color, color::Color::index(7));
    EXPECT_EQ(layer.lineweight, Lineweight::Default);
    EXPECT_TRUE(layer.shown());

    Layer frozen = layer;
    frozen.frozen = true;
    EXPECT_FALSE(frozen.shown());

    const Layout layout = Layout::make("Sheet", 3);
    EXPECT_EQ(layout.name, "Sheet");
    EXPECT_EQ(layout.tab_order, 3u);
    EXPECT_EQ(layout.page_setup, PageSetup{});
    EXPECT_TRUE(layout.ucs_list.empty());
    EXPECT_FALSE(layout.current_ucs);
}

TEST(SymbolTables, BlocksAreAnonymousWhenTheNameStartsWithAnAsterisk) {
    struct Case {
        const char* name;
        bool anonymous;
    };
    for (const Case& c : {Case{"*U12", true}, Case{"*", true}, Case{"", false}, Case{"Door*", false},
                          Case{" *D", false}}) {
        const Block b = Block::make(c.name);
        EXPECT_EQ(b.name, c.name);
        EXPECT_EQ(b.anonymous, c.anonymous) << c.name;
        EXPECT_TRUE(b.explodable);
        EXPECT_FALSE(b.overlay);
        EXPECT_FALSE(b.xref_path);
        EXPECT_EQ(b.base_point, geom::Vec3{});
    }
}

TEST(SymbolTables, SimpleLinetypeMakesOneDashPerLength) {
    EXPECT_TRUE(Linetype::simple("Continuous", "Solid line", {}).pattern.empty());

    const std::vector<double> lengths{0.5, -0.25};
    const Linetype lt = Linetype::simple("Dashed", "__ __", lengths);
    EXPECT_EQ(lt.name, "Dashed");
    EXPECT_EQ(lt.description, "__ __");
    ASSERT_EQ(lt.pattern.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        DashElement want;
        want.length = lengths[i];
        EXPECT_EQ(lt.pattern[i], want);
        EXPECT_EQ(lt.pattern[i].scale, 1.0);
        EXPECT_FALSE(lt.pattern[i].text);
        EXPECT_FALSE(lt.pattern[i].shape);
    }
}

TEST(SymbolTables, LayerStateKeepsTheLayersAsGiven) {
    Layer b = Layer::make("B");
    b.on = false;
    const std::vector<Layer> layers{b, Layer::make("A"), Layer::make("0")};
    const LayerState s = LayerState::make("Plan", layers, "A");
    EXPECT_EQ(s.name, "Plan");
    EXPECT_EQ(s.layers, layers);
    EXPECT_EQ(s.mask, 2047u);
    EXPECT_EQ(s.current, "A");
    EXPECT_TRUE(s.description.empty());
}


TEST(SymbolTablesJson, PageSetupWritesItsOptionalKeysOnlyWhenPresent) {
    PageSetup ps;
    const std::string plain = json::write(record::to_value(ps));
    EXPECT_EQ(plain,
              R"({"center":false,"device":"None","heightMm":279.4,"landscape":true,"lineweights":true,)"
              R"j("marginsMm":[6.35,6.35,6.35,6.35],"paper":"ANSI A (8.50 x 11.00 Inches)","plotArea":"layout",)j"
              R"("plotStyleTable":"","plotTransparency":false,"plotWindow":[0.0,0.0,0.0,0.0],"scale":1.0,)"
              R"("scaleToFit":false,"showPlotStyles":false,"widthMm":215.9})");

    ps.paper_mm = false;
    ps.plot_origin = std::array{1.0, 2.0, 3.0};  // never written
    ps.image_origin = geom::Vec2{1.5, -2.0};
    const nlohmann::json v = record::to_value(ps);
    EXPECT_EQ(v.size(), 17u);
    EXPECT_EQ(v.at("paperMm"), false);
    EXPECT_EQ(json::write(v.at("imageOrigin")), R"({"x":1.5,"y":-2.0})");

    auto back = record::read<PageSetup>(v);
    ASSERT_TRUE(back) << back.error().message();
    ps.plot_origin.reset();
    EXPECT_EQ(*back, ps);
}

TEST(SymbolTablesJson, MLeaderStyleValueListsKeysInNameOrder) {
    EXPECT_EQ(json::write(record::to_value(MLeaderStyle{})),
              R"({"annotative":false,"arrowSize":0.18,"dogleg":0.36,"landingGap":0.09,"name":"Standard",)"
              R"("textHeight":0.18,"textStyle":"Standard"})");
}

TEST(SymbolTablesJson, LayerAndTextStyleTextKeepsFieldOrder) {
    Layer layer = Layer::make("Walls");
    layer.lineweight = Lineweight::mm100(35);
    EXPECT_EQ(record::write_text(layer),
              R"({"name":"Walls","color":)" + record::write_text(color::Color::index(7)) +
                  R"(,"linetype":"Continuous","lineweight":{"mm100":35},"on":true,"frozen":false,"locked":false,)"
                  R"("plot":true,"transparency":0,"description":"","plotStyle":"Normal","vpFreezeNew":false})");
    EXPECT_EQ(record::write_text(TextStyle{}),
              R"({"name":"Standard","font":"Quorvane Stroke","bigFont":"","height":0.0,"widthFactor":1.0,)"
              R"("oblique":0.0,"backwards":false,"upsideDown":false,"vertical":false,"annotative":false})");

    const LayerState state = LayerState::make("Plan", {layer, Layer::make("0")}, "Walls");
    const std::string text = record::write_text(state);
    EXPECT_TRUE(text.starts_with(R"({"name":"Plan","layers":[{"name":"Walls",)")) << text;
    EXPECT_TRUE(text.ends_with(R"(],"mask":2047,"current":"Walls","description":""})")) << text;
    auto back = record::read_text<LayerState>(text);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, state);
}

using json_cases::ReadCase;

TEST(SymbolTablesJson, LayerReadsEveryKeyWithItsDefault) {
    auto with = [](auto change) {
        Layer l;
        change(l);
        return l;
    };
    using Case = ReadCase<Layer>;
    const std::vector<Case> cases = {
        {"{}", Layer{}, ""},
        {"[]", Layer{}, ""},
        {R"({"Color":5,"other":{"x":[1]}})", Layer{}, ""},
        {R"({"transparency":90})", with([](Layer& l) { l.transparency = 90; }), ""},
        {R"({"lineweight":{"mm100":25},"plotStyle":"Style1"})", with([](Layer& l) {
             l.lineweight = Lineweight::mm100(25);
             l.plot_style = "Style1";
         }), ""},
        {R"(["Walls",{"kind":"index","value":1}])", with([](Layer& l) {
             l.name = "Walls";
             l.color = color::Color::index(1);
         }), ""},
        {R"({"name":"A","name":"A"})", std::nullopt, "duplicate field `name`"},
        {R"({"transparency":256})", std::nullopt, "invalid value: integer `256`, expected u8"},
        {R"({"transparency":-1})", std::nullopt, "invalid value: integer `-1`, expected u8"},
        {R"({"on":1})", std::nullopt, "invalid type: integer `1`, expected a boolean"},
        // Colour kinds by number belong to entity content only.
        {R"({"color":[2,7]})", std::nullopt, "invalid type: integer `2`, expected variant identifier"},
        {R"(["0",{"kind":"byLayer"},"Continuous","default",true,false,false,true,0,"","Normal",false,1])", std::nullopt,
         "invalid length 13, expected fewer elements in array"},
        {"null", std::nullopt, "invalid type: null, expected struct Layer"},
    };
    json_cases::expect_reads(cases);

    // One bad layer fails the whole list.
    EXPECT_TRUE(record::read_text<std::vector<Layer>>(R"([{"name":"A"},{}])"));
    EXPECT_FALSE(record::read_text<std::vector<Layer>>(R"([{"name":"A"},{"on":1}])"));

    Layer every;
    every.name = "Walls \"outer\"";
    every.color = color::Color::true_color(1, 2, 3);
    every.linetype = "Dashed";
    every.lineweight = Lineweight::ByBlock;
    every.on = false;
    every.frozen = every.locked = true;
    every.plot = false;
    every.transparency = 255;
    every.description = "d\n";
    every.plot_style = "";
    every.vp_freeze_new = true;
    EXPECT_EQ(record::read_text<Layer>(record::write_text(every)), every);
}

TEST(SymbolTablesJson, LayerStateReadsEveryKeyWithItsDefault) {
    auto with = [](auto change) {
        LayerState s;
        change(s);
        return s;
    };
    using Case = ReadCase<LayerState>;
    const std::vector<Case> cases = {
        {"{}", LayerState{}, ""},
        {"[]", LayerState{}, ""},
        // The mask is bounded only by its 32 bits; bit 512 travels like any other.
        {R"({"mask":4096})", with([](LayerState& s) { s.mask = 4096; }), ""},
        {R"({"mask":4294967295})", with([](LayerState& s) { s.mask = 4294967295u; }), ""},
        {R"({"layers":[{"name":"A","plot":false}],"current":"A"})", with([](LayerState& s) {
             Layer a = Layer::make("A");
             a.plot = false;
             s.layers = {a};
             s.current = "A";
         }), ""},
        {R"({"mask":4294967296})", std::nullopt, "invalid value: integer `4294967296`, expected u32"},
        {R"({"mask":-1})", std::nullopt, "invalid value: integer `-1`, expected u32"},
        {R"({"mask":2047.0})", std::nullopt, "invalid type: floating point `2047.0`, expected u32"},
        {R"({"layers":[{"name":"A"},{"frozen":"yes"}]})", std::nullopt,
         "invalid type: string \"yes\", expected a boolean"},
        {R"(["Plan",[],2047,"0","",0])", std::nullopt, "invalid length 6, expected fewer elements in array"},
    };
    json_cases::expect_reads(cases);
    EXPECT_EQ(record::read_text<LayerState>(R"({"layers":[{"name":"A"}]})")->layers.at(0).plot_style, "Normal");
}

TEST(SymbolTablesJson, TextStyleListsAreArraysInListOrder) {
    TextStyle plain;
    TextStyle annotative = plain;
    annotative.annotative = true;
    EXPECT_NE(record::write_text(plain), record::write_text(annotative));
    EXPECT_EQ(record::write_text(std::vector<TextStyle>{plain, annotative}),
              "[" + record::write_text(plain) + "," + record::write_text(annotative) + "]");
}

}  // namespace
}  // namespace quorvane::doc
