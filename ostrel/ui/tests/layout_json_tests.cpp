// The JSON form of layouts, windows, locations, placements and actions.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "layout_builders.hpp"
#include "ostrel/ui/docking/action_json.hpp"
#include "ostrel/ui/json/text.hpp"

namespace ostrel::ui::testing {
namespace {

template <class F>
auto from_text(std::string_view text, F reader) {
    auto v = json::parse(text);
    EXPECT_TRUE(v) << text;
    json::Ctx ctx;
    return reader(v ? *v : json::Value(), ctx);
}

auto layout_reader = [](const json::Value& v, json::Ctx& c) { return read_layout<Pan>(v, c); };
auto node_reader = [](const json::Value& v, json::Ctx& c) { return read_node<Pan>(v, c); };
auto window_reader = [](const json::Value& v, json::Ctx& c) { return read_floating<Pan>(v, c); };
auto location_reader = [](const json::Value& v, json::Ctx& c) { return read_location<Pan>(v, c); };
auto placement_reader = [](const json::Value& v, json::Ctx& c) { return read_placement<Pan>(v, c); };
auto action_reader = [](const json::Value& v, json::Ctx& c) { return read_action<Pan>(v, c); };
auto entry_reader = [](const json::Value& v, json::Ctx& c) { return read_stack_entry<Pan>(v, c); };
auto group_reader = [](const json::Value& v, json::Ctx& c) { return read_group<Pan>(v, c); };
auto column_reader = [](const json::Value& v, json::Ctx& c) { return read_column<Pan>(v, c); };
auto group_location_reader = [](const json::Value& v, json::Ctx& c) { return read_group_location(v, c); };
auto column_location_reader = [](const json::Value& v, json::Ctx& c) { return read_column_location(v, c); };
auto target_reader = [](const json::Value& v, json::Ctx& c) { return read_target<Pan>(v, c); };
auto monitor_reader = [](const json::Value& v, json::Ctx& c) { return read_monitor(v, c); };
auto side_reader = [](const json::Value& v, json::Ctx&) { return read_side(v); };
auto zone_reader = [](const json::Value& v, json::Ctx&) { return read_zone(v); };

TEST(LayoutJson, WrittenLayoutWithAFloatingWindow) {
    Lay l = layout(hsplit(tabs({L}), tabs({C}), 0.25F), {window(12, tabs({R}), {100, 80, 320, 400})});
    EXPECT_EQ(write_layout(l).dump(),
              R"({"floating":[{"active":0,"id":12,"panels":["properties"],"rect":[100.0,80.0,320.0,400.0]}],)"
              R"("root":{"Split":{"axis":"Horizontal","first":{"Tabs":{"active":0,"panels":["layers"]}},)"
              R"("second":{"Tabs":{"active":0,"panels":["canvas"]}},"size":{"Ratio":0.25}}}})");

    l.floating[0].native = Rect{1, 2, 3, 4};
    EXPECT_EQ(write_floating(l.floating[0]).dump(),
              R"({"id":12,"native":[1.0,2.0,3.0,4.0],"rect":[100.0,80.0,320.0,400.0],)"
              R"("root":{"Tabs":{"active":0,"panels":["properties"]}}})");

    EXPECT_EQ(write_layout(Lay{}).dump(), R"({"floating":[],"root":null})");
}

TEST(LayoutJson, NumbersWidenAndNonFiniteRefused) {
    EXPECT_EQ(write_split_size(SplitSize::ratio(0.1F)).dump(), R"({"Ratio":0.10000000149011612})");
    EXPECT_EQ(write_split_size(SplitSize::ratio(0.3F)).dump(), R"({"Ratio":0.30000001192092896})");
    EXPECT_EQ(*read_split_size(json::Value::parse(R"({"Ratio":0.30000001192092896})")), SplitSize::ratio(0.3F));

    // A NaN rectangle value is written as null and the written form no longer reads.
    Floating<Pan> w = window(3, tabs({L}), {std::numeric_limits<float>::quiet_NaN(), 0, 10, 10});
    const auto written = write_floating(w);
    EXPECT_TRUE(written["rect"][0].is_null());
    json::Ctx ctx;
    EXPECT_EQ(read_floating<Pan>(written, ctx).error().message(), "invalid type: null, expected f32");

    // 1e39 would narrow to infinity: refused while reading.
    auto huge = from_text(R"({"id":1,"panels":["layers"],"rect":[1e39,0,10,10]})", window_reader);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message(), "invalid value: floating point `1e+39`, expected a finite 32-bit float");
}

TEST(LayoutJson, WindowForms) {
    auto v1 = from_text(R"({"id": 7, "panels": ["layers", "properties"], "active": 1, "rect": [10, 20, 300, 200]})", window_reader);
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->id, 7U);
    EXPECT_EQ(v1->root, tabs({L, R}, 1));
    EXPECT_EQ(v1->rect, (Rect{10, 20, 300, 200}));

    // A plain tab-set window drops its monitor in the compact form.
    Floating<Pan> w = window(9, tabs({L}));
    w.monitor = Monitor{std::string("m"), {0, 0, 10, 10}, 1.0F, {}};
    EXPECT_EQ(write_floating(w).size(), 4U);

    auto grouped = from_text(R"({"rect":[0,0,100,100],"groups":[{"panels":["layers"],"active":0,"minimized":true,"height":100},)"
                             R"({"panels":["properties"],"active":0,"minimized":true},{"panels":["boq"],"active":0,"minimized":true,"height":300}]})",
                             window_reader);
    ASSERT_TRUE(grouped);
    EXPECT_TRUE(grouped->minimized);
    ASSERT_TRUE(grouped->root.split());
    EXPECT_FLOAT_EQ(grouped->root.split()->size.value, 100.0F / 600.0F);
    EXPECT_FLOAT_EQ(grouped->root.split()->second->split()->size.value, 0.4F);

    auto a = from_text(R"({"rect":[0,0,100,100],"panels":["layers"]})", window_reader);
    auto b = from_text(R"({"rect":[0,0,100,100],"panels":["layers"],"id":null})", window_reader);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->id, a->id + 1);

    auto big = from_text(R"({"id":9223372036854775807,"panels":["layers"],"rect":[0,0,1,1]})", window_reader);
    ASSERT_TRUE(big);
    EXPECT_EQ(write_floating(*big)["id"].get<std::uint64_t>(), 9223372036854775807ULL);
}

TEST(LayoutJson, Refusals) {
    struct Case {
        std::string_view text;
        std::function<std::optional<std::string>(const json::Value&, json::Ctx&)> read;
        std::string_view error;
    };
    auto err = [](auto reader) {
        return [reader](const json::Value& v, json::Ctx& c) -> std::optional<std::string> {
            auto r = reader(v, c);
            if (r) return std::nullopt;
            return r.error().message();
        };
    };
    const Case cases[] = {
        {R"({"rect":[0,0,100,100]})", err(window_reader), "missing field `root`"},
        {R"({"rect":[0,0,100,100],"panels":["layers"],"root":{"Tabs":{"panels":["layers"],"active":0}}})", err(window_reader), "duplicate field `root`"},
        {R"({"rect":[0,0,100,100],"groups":[]})", err(window_reader), "invalid length 0, expected at least one group"},
        {R"({"panels":["layers"]})", err(window_reader), "missing field `rect`"},
        {R"([1,null,null])", err(window_reader), "invalid length 3, expected struct Repr with 10 elements"},
        {R"({"rect":[0,0,1]})", err(window_reader), "invalid length 3, expected an array of length 4"},
        {R"({"root":null})", err(layout_reader), "missing field `floating`"},
        {R"([null])", err(layout_reader), "invalid length 1, expected struct Layout with 2 elements"},
        {R"(true)", err(layout_reader), "invalid type: boolean `true`, expected struct Layout"},
        {R"({"root":null,"floating":{}})", err(layout_reader), "invalid type: map, expected a sequence"},
        {R"("Tabs")", err(node_reader), "invalid type: unit variant, expected struct variant"},
        {R"({"Tabs":[]})", err(node_reader), "invalid type: sequence, expected struct variant"},
        {R"({"Grid":{}})", err(node_reader), "unknown variant `Grid`, expected one of `Split`, `Tabs`, `Stack`, `Dock`"},
        {R"({"Tabs":{"panels":["layers"],"active":-1}})", err(node_reader), "invalid value: integer `-1`, expected u64"},
        {R"({"Tabs":{"panels":["layers"],"active":1.5}})", err(node_reader), "invalid type: floating point `1.5`, expected u64"},
        {R"({"Tabs":{"panels":["Layers"],"active":0}})", err(node_reader),
         "unknown variant `Layers`, expected one of `canvas`, `toolSets`, `quickCalc`, `layers`, `properties`, "
         "`externalReferences`, `blockLibrary`, `boq`, `blocks`"},
        {R"({"Split":{"axis":"Horizontal"}})", err(node_reader), "missing field `size`"},
        {R"(["layers",true])", err(entry_reader), "invalid length 2, expected struct StackEntry with 3 elements"},
        {R"(["layers",true,null,1])", err(entry_reader), "invalid length 4, expected fewer elements in array"},
        {R"([null,null,{"Tab":{}},null])", err(location_reader), "invalid length 4, expected struct Location with 7 elements"},
        {R"({"placement":{"Tab":{}},"stack":[true]})", err(location_reader), "invalid length 1, expected a tuple of size 2"},
        {R"("Split")", err(placement_reader), "invalid type: unit variant, expected newtype variant"},
        {R"({"Split":{"Left":1}})", err(placement_reader), "invalid type: integer `1`, expected unit"},
        {R"({"Split":{}})", err(placement_reader), "invalid value: map, expected map with a single key"},
        {R"(3)", err(placement_reader), "invalid type: integer `3`, expected string or map"},
        {R"({"Grid":{}})", err(placement_reader), "unknown variant `Grid`, expected one of `Tab`, `Split`, `SplitSized`, `Group`, `Column`, `Edge`"},
        {R"("start")", err(side_reader), "unknown variant `start`, expected `Start` or `End`"},
        {R"({"Start":null,"End":null})", err(side_reader), "invalid value: map, expected map with a single key"},
        {R"("Middle")", err(zone_reader), "unknown variant `Middle`, expected one of `Center`, `Left`, `Right`, `Top`, `Bottom`"},
        {R"({"rect":[0,0,1,1]})", err(monitor_reader), "missing field `scale`"},
        {R"([null,[0,0,1,1]])", err(monitor_reader), "invalid length 2, expected struct Monitor with 4 elements"},
        {R"([["layers"]])", err(group_reader), "invalid length 1, expected struct Group with 6 elements"},
        {R"([["layers"],0,false,null,null,null,1])", err(group_reader), "invalid length 7, expected fewer elements in array"},
        {R"({"active":-1,"panels":5})", err(group_reader), "invalid value: integer `-1`, expected u64"},
        {R"({"groups":[]})", err(column_reader), "missing field `width`"},
        {R"({"width":240})", err(column_reader), "missing field `groups`"},
        {R"({})", err(group_location_reader), "missing field `minimized`"},
        {R"([true,null,null])", err(group_location_reader), "invalid length 4, expected struct GroupLocation with 5 elements"},
        {R"({"side":"Start","width":240})", err(column_location_reader), "missing field `iconic`"},
        {R"("Float")", err(target_reader), "invalid type: unit variant, expected struct variant"},
        {R"({"NewDock":{}})", err(target_reader), "missing field `side`"},
        {R"({"At":{}})", err(target_reader), "missing field `anchor`"},
        {R"({"NewDock":["End"]})", err(target_reader), "invalid type: sequence, expected struct variant"},
        {R"("Left")", err(target_reader), "unknown variant `Left`, expected one of `At`, `NewDock`, `Float`"},
    };
    for (const auto& c : cases) {
        auto v = json::parse(c.text);
        ASSERT_TRUE(v) << c.text;
        json::Ctx ctx;
        auto got = c.read(*v, ctx);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.error) << c.text;
    }
}

TEST(LayoutJson, AcceptedShortForms) {
    auto loc = from_text(R"({"placement":{"Split":"Left"}})", location_reader);
    ASSERT_TRUE(loc);
    EXPECT_EQ(*loc, (Location<Pan>{{}, {}, placement::Split{Zone::Left}, {}, {}, {}, {}}));
    auto arr = from_text(R"([null,"layers",{"Split":{"Left":null}},null,null])", location_reader);
    ASSERT_TRUE(arr);
    EXPECT_EQ(arr->anchor, L);
    EXPECT_EQ(arr->placement, (Placement<Pan>{placement::Split{Zone::Left}}));

    auto tab_null = from_text(R"({"Tab":{"before":null}})", placement_reader);
    auto tab_none = from_text(R"({"Tab":{}})", placement_reader);
    EXPECT_EQ(*tab_null, *tab_none);
    EXPECT_EQ(write_placement<Pan>(placement::Group{true, {}}).dump(), R"({"Group":{"below":true}})");
    EXPECT_EQ(write_placement<Pan>(placement::Group{true, 120.0F}).dump(), R"({"Group":{"below":true,"height":120.0}})");

    auto group = from_text(R"({"panels": ["layers"], "active": 0, "comment": "x"})", group_reader);
    ASSERT_TRUE(group);
    EXPECT_EQ(write_group(*group).dump(), R"({"active":0,"height":null,"minimized":false,"panels":["layers"]})");
    EXPECT_TRUE(from_text(R"([true,null,null,null,null])", group_location_reader));
    EXPECT_TRUE(from_text(R"(["End",240,false,null])", column_location_reader));
    auto float_target = from_text(R"({"Float":{}})", target_reader);
    ASSERT_TRUE(float_target);
    EXPECT_EQ(write_target(*float_target).dump(), R"({"Float":{"rect":null}})");
    EXPECT_EQ(write_location(*loc).dump(),
              R"({"anchor":null,"floating":null,"group":null,"placement":{"Split":"Left"},"sibling":[],"size":null,"stack":null})");

    auto monitor = from_text(R"({"name":null,"rect":[0,0,10,10],"scale":2})", monitor_reader);
    ASSERT_TRUE(monitor);
    EXPECT_FALSE(monitor->name);
    EXPECT_EQ(write_monitor(*monitor).dump(), R"({"name":null,"rect":[0.0,0.0,10.0,10.0],"scale":2.0})");
}

TEST(LayoutJson, DockExampleRoundTrip) {
    const std::string text =
        R"({"Dock":{"columns":[{"groups":[{"active":0,"height":null,"minimized":false,"panels":["properties"]},)"
        R"({"active":1,"flyout_width":320.0,"height":240.0,"minimized":false,"panels":["layers","blocks"]}],)"
        R"("iconic":true,"iconic_width":36.0,"width":280.0}],"side":"End"}})";
    auto n = from_text(text, node_reader);
    ASSERT_TRUE(n);
    EXPECT_EQ(write_node(*n).dump(), text);
}

TEST(LayoutJson, DuplicateWindowIdsRenumbered) {
    auto l = from_text(R"({"floating":[{"id":5,"panels":["layers"],"rect":[0,0,1,1]},{"id":5,"panels":["boq"],"rect":[0,0,1,1]},)"
                       R"({"id":9,"panels":["blocks"],"rect":[0,0,1,1]},{"panels":["properties"],"rect":[0,0,1,1]}]})",
                       layout_reader);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->floating.size(), 4U);
    EXPECT_EQ(l->floating[0].id, 5U);
    EXPECT_NE(l->floating[1].id, 5U);
    EXPECT_NE(l->floating[1].id, 9U);
    EXPECT_EQ(l->floating[2].id, 9U);
    EXPECT_NE(l->floating[3].id, l->floating[1].id);
}

TEST(LayoutJson, TextRefusesRepeatedKeysAndDeepNesting) {
    EXPECT_EQ(json::parse(R"({"Tabs":{"active":0,"active":1}})").error().message(), "duplicate field `active`");
    std::string deep(129, '[');
    deep += std::string(129, ']');
    EXPECT_EQ(json::parse(deep).error().message(), "recursion limit exceeded");
    std::string ok(128, '[');
    ok += std::string(128, ']');
    EXPECT_TRUE(json::parse(ok));

    // A value tree built in memory is bounded while it is read as well.
    const json::Value leaf = json::Value::parse(R"({"Tabs":{"panels":["layers"],"active":0}})");
    json::Value node = leaf;
    for (int i = 0; i < 200; ++i)
        node = json::Value{{"Split", {{"axis", "Horizontal"}, {"size", {{"Ratio", 0.5}}}, {"first", std::move(node)}, {"second", leaf}}}};
    json::Ctx ctx;
    EXPECT_EQ(read_node<Pan>(node, ctx).error().message(), "recursion limit exceeded");
}

TEST(ActionJson, FormsAndRefusals) {
    auto open = from_text(R"({"Open": {"panel": "layers"}})", action_reader);
    ASSERT_TRUE(open);
    EXPECT_EQ(write_action(*open).dump(), R"({"Open":{"anchor":null,"panel":"layers"}})");
    auto close = from_text(R"({"Close": {"panel": "layers", "extra": 1}})", action_reader);
    EXPECT_EQ(*close, (Action<Pan>{action::Close<Pan>{L}}));
    auto resize = from_text(R"({"ResizeSplit": {"path": [], "size": {"Ratio": 0.5}}})", action_reader);
    EXPECT_EQ(*resize, (Action<Pan>{action::ResizeSplit{{}, SplitSize::ratio(0.5F)}}));
    auto stack_height = from_text(R"({"ResizeStack": {"panel": "layers"}})", action_reader);
    EXPECT_EQ(write_action(*stack_height).dump(), R"({"ResizeStack":{"height":null,"panel":"layers"}})");
    auto monitor = from_text(R"({"SetMonitor": {"panel": "layers"}})", action_reader);
    EXPECT_EQ(*monitor, (Action<Pan>{action::SetMonitor<Pan>{L, {}, {}}}));
    EXPECT_EQ(write_action<Pan>(action::Move<Pan>{L, R, placement::Tab<Pan>{}}).dump(),
              R"({"Move":{"anchor":"properties","panel":"layers","placement":{"Tab":{"before":null}}}})");

    struct Case {
        std::string_view text;
        std::string_view error;
    };
    const Case cases[] = {
        {R"({"ResizeColumn": {"panel": "layers"}})", "missing field `width`"},
        {R"({"Float": {"panel": "layers"}})", "missing field `rect`"},
        {R"({"Close": {"panel": "layers"}, "Open": {"panel": "properties"}})", "invalid value: map, expected map with a single key"},
        {R"({})", "invalid value: map, expected map with a single key"},
        {R"("Close")", "invalid type: unit variant, expected struct variant"},
        {R"({"Close": null})", "invalid type: null, expected struct variant"},
        {R"({"SetStackOpen": {"panel": "layers", "open": 1}})", "invalid type: integer `1`, expected a boolean"},
        {R"({"SetMonitor": {"panel": "layers", "monitor": {"rect": [0,0,1,1]}}})", "missing field `scale`"},
        {R"({"close": {"panel": "layers"}})",
         "unknown variant `close`, expected one of `Move`, `Float`, `Close`, `Activate`, `Open`, `OpenAt`, `MoveFloating`, "
         "`ResizeSplit`, `ResizeWindowSplit`, `SetStackOpen`, `ResizeStack`, `MoveGroup`, `MoveColumn`, `MoveWindow`, "
         "`CloseGroup`, `CloseWindow`, `CloseOthers`, `SetMinimized`, `SetIconic`, `ResizeColumn`, `ResizeGroup`, "
         "`ResizeFlyoutWidth`, `MoveFlyoutTop`, `ResizeIconic`, `SetNative`, `SetMonitor`, `MovePanel`"},
    };
    for (const auto& c : cases) {
        auto got = from_text(c.text, action_reader);
        ASSERT_FALSE(got) << c.text;
        EXPECT_EQ(got.error().message(), c.error) << c.text;
    }
}

}  // namespace
}  // namespace ostrel::ui::testing
