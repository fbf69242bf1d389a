#include <gtest/gtest.h>

#include "ostrel/ui/docking/layout_json.hpp"
#include "quorvane/ui/docking/dock_ops.hpp"

namespace quorvane::ui::docking {
namespace {

using nlohmann::json;
using enum Panel;

struct Dock {
    Workspace ws = default_workspace();
    bool toolsets = true, palettes = true;
    std::optional<Panel> focus;
    std::expected<json, std::string> run(const json& args, bool reset = false) {
        return command({ws, toolsets, palettes, focus}, reset, args);
    }
};

std::vector<std::vector<std::vector<Panel>>> right(const Workspace& w) { return dock_groups(w.layout, od::Side::End); }

TEST(DockPanels, DefaultWorkspaceHasItsThreeParts) {
    const Workspace w = default_workspace();
    EXPECT_TRUE(validate(w));
    EXPECT_EQ(dock_groups(w.layout, od::Side::Start), (std::vector<std::vector<std::vector<Panel>>>{{{ToolSets}}}));
    EXPECT_EQ(right(w), (std::vector<std::vector<std::vector<Panel>>>{{{Layers}, {Properties}}}));
    const json out = write(w);
    EXPECT_EQ(out["version"], 2);
    const json& root = out["layout"]["root"]["Split"];
    EXPECT_EQ(root["size"], json({{"FixedFirst", 220.0}}));
    EXPECT_EQ(root["first"]["Dock"]["columns"][0]["width"], 220.0);
    EXPECT_EQ(root["second"]["Split"]["size"], json({{"FixedSecond", 300.0}}));
    EXPECT_EQ(root["second"]["Split"]["first"]["Tabs"]["panels"], json({"canvas"}));
    EXPECT_EQ(read(out).value(), w);
}

TEST(DockPanels, PanelNamesAndPermissions) {
    for (std::size_t i = 0; i < PANEL_COUNT; ++i) {
        const auto p = static_cast<Panel>(i);
        EXPECT_EQ(od::read_panel<Panel>(od::write_panel(p)), p);
    }
    EXPECT_FALSE(od::read_panel<Panel>(json("Canvas")));
    EXPECT_FALSE(od::read_panel<Panel>(json("layer")));
    EXPECT_EQ(od::read_panel<Panel>(json{{"layers", nullptr}}), Layers);
    EXPECT_FALSE(od::read_panel<Panel>(json{{"layers", nullptr}, {"boq", nullptr}}));
    EXPECT_FALSE(od::read_panel<Panel>(json::object()));
    EXPECT_EQ(permissions(Canvas), (od::Permissions{false, false, false, false, true}));
    EXPECT_EQ(permissions(Boq), od::Permissions::all());
    EXPECT_GE(limits(Canvas).min_width, 300);
    EXPECT_GE(limits(Canvas).min_height, 180);
}

TEST(DockCommand, OpeningQuickCalcPlacesItBelowProperties) {
    Dock d;
    auto r = d.run(json{{"operation", "open"}, {"panel", "quickCalc"}});
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(right(d.ws), (std::vector<std::vector<std::vector<Panel>>>{{{Layers}, {Properties}, {QuickCalc}}}));
    EXPECT_EQ(d.focus, QuickCalc);
    EXPECT_EQ((*r)["docking"], write(d.ws));
}

TEST(DockCommand, RefusalsChangeNothing) {
    const json refused[] = {
        {{"action", {{"Close", {{"panel", "canvas"}}}}}},
        {{"operation", "close"}, {"panel", 9}},
        {{"operation", "open"}, {"panel", "Canvas"}},
        json("close"),
    };
    for (const auto& args : refused) {
        Dock d;
        const Workspace before = d.ws;
        auto r = d.run(args);
        EXPECT_FALSE(r) << args.dump();
        EXPECT_EQ(d.ws, before);
        EXPECT_FALSE(d.focus);
    }
    Dock d;
    EXPECT_EQ(d.run(json{{"action", {{"Close", {{"panel", "canvas"}}}}}}).error(),
              "this panel does not allow the requested docking operation");
}

TEST(DockCommand, CloseHidesAndOpenRestoresAndResetRepairs) {
    Dock d;
    ASSERT_TRUE(d.run(json{{"operation", "close"}, {"panel", 3}}));
    EXPECT_FALSE(d.ws.layout.contains(Layers));
    EXPECT_TRUE(d.palettes);  // properties is still placed
    ASSERT_TRUE(d.run(json{{"operation", "close"}, {"panel", "properties"}}));
    EXPECT_FALSE(d.palettes);
    d.palettes = true;
    ASSERT_TRUE(d.run(json{{"operation", "open"}, {"panel", "layers"}}));
    EXPECT_TRUE(d.ws.layout.contains(Layers));
    d.ws.layout.root.emplace(od::make_tabs<Panel>({Canvas, Layers}));
    d.toolsets = false;
    d.palettes = false;
    auto r = d.run(nullptr, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(d.ws, default_workspace());
    EXPECT_TRUE(d.toolsets && d.palettes);
}

TEST(DockCommand, EdgeRulesForEditionPanels) {
    Dock d;
    ASSERT_TRUE(d.run(json{{"operation", "open"}, {"panel", "blockLibrary"}}));
    ASSERT_TRUE(d.run(json{{"operation", "open"}, {"panel", "boq"}}));
    EXPECT_EQ(dock_groups(d.ws.layout, od::Side::Start), (std::vector<std::vector<std::vector<Panel>>>{{{ToolSets, BlockLibrary, Boq}}}));
    Dock bare;
    bare.ws.layout.root.emplace(od::make_tabs<Panel>({Canvas}));
    bare.toolsets = bare.palettes = false;
    ASSERT_TRUE(bare.run(json{{"operation", "open"}, {"panel", "externalReferences"}}));
    const auto columns = right(bare.ws);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0], (std::vector<std::vector<Panel>>{{ExternalReferences}}));
}

TEST(DockValidation, CanvasRules) {
    struct Case {
        std::function<void(Workspace&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](Workspace& w) { w.layout.root.emplace(od::make_tabs<Panel>({Layers})); }, "The panel layout must contain its document view"},
        {[](Workspace& w) { w.layout.root.emplace(od::make_tabs<Panel>({Canvas, Layers})); }, "The document view cannot share a tab group"},
        {[](Workspace& w) { w.layout.root.emplace(Node(od::node::Stack<Panel>{{{Canvas}}})); }, "The document view cannot be collapsed"},
        {[](Workspace& w) { w.layout.root.emplace(dock(od::Side::Start, {Canvas}, 200)); }, "The document view cannot be in a dock"},
        {[](Workspace& w) {
             od::Location<Panel> beside;
             beside.anchor = Canvas;
             w.hidden.emplace_back(Blocks, beside);
         },
         "A hidden panel cannot restore over the document view"},
    };
    for (const auto& c : cases) {
        Workspace w = default_workspace();
        c.change(w);
        auto r = validate(w);
        ASSERT_FALSE(r) << c.message;
        EXPECT_EQ(r.error(), c.message);
    }
}

TEST(DockSync, PalettesFollowTheFlags) {
    Workspace w = default_workspace();
    ASSERT_TRUE(set_visible(w, Layers, false));
    ASSERT_TRUE(sync(w, true, true));
    EXPECT_FALSE(w.layout.contains(Layers));  // properties alone counts as shown
    ASSERT_TRUE(sync(w, false, false));
    EXPECT_FALSE(w.layout.contains(Properties));
    EXPECT_FALSE(w.layout.contains(ToolSets));
    ASSERT_TRUE(sync(w, true, true));
    EXPECT_TRUE(w.layout.contains(Properties) && w.layout.contains(Layers) && w.layout.contains(ToolSets));
}

}  // namespace
}  // namespace quorvane::ui::docking
