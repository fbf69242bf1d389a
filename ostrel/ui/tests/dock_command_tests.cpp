// Dock operations read from JSON, turned into actions and applied to a workspace.

#include <gtest/gtest.h>

#include "layout_builders.hpp"
#include "ostrel/ui/docking/dock_command.hpp"
#include "ostrel/ui/json/text.hpp"

namespace ostrel::ui::testing {
namespace {

using Ws = Workspace<Pan>;

// Runs one dock command the way the application does: read, convert, apply as one
// transaction; answers the error text or "".
std::string run(Ws& w, std::string_view text) {
    auto v = json::parse(text);
    if (!v) return v.error().message();
    auto dock = read_ui_dock<Pan>(*v);
    if (!dock) return dock.error().message();
    auto actions = DockCommand<Pan>{*dock}.to_actions_with(w, app_permissions);
    if (!actions) return std::string(actions.error().message());
    auto applied = w.apply_all(*actions, app_permissions);
    if (!applied) return std::string(applied.error().message());
    return "";
}

Ws sample() {
    Ws w;
    w.layout = layout(hsplit(tabs({C}), vsplit(tabs({R}), tabs({L}))));
    return w;
}

TEST(DockCommand, Operations) {
    struct Case {
        std::string_view text;
        std::string_view error;
        N root;
    };
    const Case cases[] = {
        {R"({"operation": "close", "panel": "layers"})", "", hsplit(tabs({C}), tabs({R}))},
        {R"({"operation": "move", "panel": "layers", "target": "properties"})", "", hsplit(tabs({C}), tabs({R, L}, 1))},
        {R"(["move", "layers", "properties"])", "", hsplit(tabs({C}), tabs({R, L}, 1))},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "before": null})", "", hsplit(tabs({C}), tabs({R, L}, 1))},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "before": "properties"})", "", hsplit(tabs({C}), tabs({L, R}))},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "zone": "Left"})", "",
         hsplit(tabs({C}), hsplit(tabs({L}), tabs({R})))},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "zone": 2})", "",
         hsplit(tabs({C}), hsplit(tabs({L}), tabs({R})))},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "before": null, "zone": "top"})",
         "docking destination does not support this placement", sample().layout.root.value()},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "zone": "below"})",
         "docking destination does not support this placement", sample().layout.root.value()},
        {R"({"operation": "move", "panel": "layers", "target": "boq"})", "docking destination is no longer present",
         sample().layout.root.value()},
        {R"({"operation": "close", "panel": "canvas"})", "this panel does not allow the requested docking operation",
         sample().layout.root.value()},
        {R"({"action": {"Close": {"panel": "layers"}}, "operation": 7})", "", hsplit(tabs({C}), tabs({R}))},
        {R"({"operation": "activate", "panel": "layers", "why": 1})", "", sample().layout.root.value()},
    };
    for (const auto& c : cases) {
        Ws w = sample();
        EXPECT_EQ(run(w, c.text), c.error) << c.text;
        EXPECT_EQ(*w.layout.root, c.root) << c.text;
    }
}

TEST(DockCommand, CloseRecordsTheHiddenPlaceAndFloatOpensAWindow) {
    Ws w = sample();
    ASSERT_EQ(run(w, R"({"operation": "close", "panel": "layers"})"), "");
    ASSERT_EQ(w.hidden.size(), 1U);
    EXPECT_EQ(w.hidden[0].first, L);
    ASSERT_EQ(run(w, R"({"operation": "float", "panel": "properties", "rect": [10, 20, 300, 400]})"), "");
    ASSERT_EQ(w.layout.floating.size(), 1U);
    EXPECT_EQ(w.layout.floating[0].rect, (Rect{10, 20, 300, 400}));
    w.locked = true;
    EXPECT_EQ(run(w, R"({"operation": "close", "panel": "properties"})"), "this panel does not allow the requested docking operation");
}

TEST(DockCommand, BelowInAnEdgeDockAndAFloatingWindow) {
    Ws w;
    w.layout = layout(hsplit(tabs({C}), dock(Side::End, {col({grp({R})})})), {window(3, tabs({X})), window(4, tabs({L}))});
    ASSERT_EQ(run(w, R"({"operation": "move", "panel": "layers", "target": "properties", "zone": "below"})"), "");
    EXPECT_EQ(w.layout.root->split()->second->dock()->columns[0].groups.size(), 2U);
    ASSERT_EQ(run(w, R"({"operation": "move", "panel": "layers", "target": "externalReferences", "zone": "below"})"), "");
    EXPECT_EQ(w.layout.floating[0].root, vsplit(tabs({X}), tabs({L})));
}

TEST(DockCommand, ReadRefusals) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    const Case cases[] = {
        {R"({"operation": "resizeStack", "panel": "layers"})", "missing field `height`"},
        {R"(["float", "layers"])", "invalid length 1, expected struct variant DockOperation::Float with 2 elements"},
        {R"(["close"])", "invalid length 0, expected struct variant DockOperation::Close with 1 element"},
        {R"(["close", "layers", 1])", "invalid length 2, expected 1 element in sequence"},
        {R"([])", "missing field `operation`"},
        {R"({"panel": "layers"})", "missing field `operation`"},
        {R"("close")", "invalid type: string \"close\", expected internally tagged enum DockOperation"},
        {R"({"operation": 3})", "invalid type: integer `3`, expected variant identifier"},
        {R"({"operation": "shut", "panel": "layers"})",
         "unknown variant `shut`, expected one of `open`, `close`, `activate`, `float`, `moveFloating`, `move`, "
         "`setStackOpen`, `resizeStack`, `resizeSplit`"},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "zone": "LEFT"})",
         "unknown variant `LEFT`, expected one of `tab`, `Center`, `center`, `Left`, `left`, `Right`, `right`, `Top`, "
         "`top`, `Bottom`, `bottom`, `above`, `below`"},
        {R"({"operation": "move", "panel": "layers", "target": "properties", "zone": 8})",
         "invalid value: integer `8`, expected variant index 0 <= i < 8"},
        {R"({"operation": "close", "panel": "layers", "action": 5})", "invalid type: integer `5`, expected string or map"},
    };
    for (const auto& c : cases) {
        auto v = json::parse(c.text);
        ASSERT_TRUE(v) << c.text;
        auto got = read_ui_dock<Pan>(*v);
        ASSERT_FALSE(got) << c.text;
        EXPECT_EQ(got.error().message(), c.error) << c.text;
    }
    auto reset = json::parse(R"({"operation": "resizeStack", "panel": "layers", "height": null})");
    auto read = read_dock_operation<Pan>(*reset);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::get<op::ResizeStack<Pan>>(*read).height, std::nullopt);
}

}  // namespace
}  // namespace ostrel::ui::testing
