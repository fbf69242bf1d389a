#include "quorvane/doc/tables.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorvane::doc
