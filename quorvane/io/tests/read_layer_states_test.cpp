#include <gtest/gtest.h>

#include "quorvane/io/dxf_layer_states.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

dxf_layer_states::Resolvers resolvers(bool named) {
    dxf_layer_states::Resolvers r;
    r.layer = [](std::string_view h) -> std::optional<doc::Layer> {
        if (h == "1A") return doc::Layer::make("Walls");
        if (h == "1B") return doc::Layer::make("Doors");
        return std::nullopt;
    };
    r.linetype = [](std::string_view h) -> std::optional<std::string> {
        return h == "L1" ? std::optional<std::string>("DASHED") : std::nullopt;
    };
    r.plot_style = [](std::string_view h) -> std::optional<std::string> {
        return h == "P1" ? std::optional<std::string>("Thick") : std::nullopt;
    };
    r.named_plot_styles = named;
    return r;
}

doc::LayerState read(const Pairs& pairs, bool named = true, std::uint64_t budget = 1'000'000) {
    const auto r = parse(Pairs{{0, "XRECORD"}} + pairs);
    return dxf_layer_states::read("S", r.tags(), resolvers(named), budget);
}

TEST(ReadLayerStates, HeaderValues) {
    const auto none = read({{91, "5"}, {302, "d"}});
    EXPECT_EQ(none.name, "S");
    EXPECT_EQ(none.mask, 2047u);
    EXPECT_TRUE(none.layers.empty());
    EXPECT_TRUE(none.description.empty());
    struct Case {
        const char* mask;
        std::uint32_t want;
    };
    for (Case c : {Case{"x", 2047}, Case{"+15", 15}, Case{"4294967296", 2047}, Case{"7", 7}}) {
        ostrel::dxf::TagList l;
        l.push_str(100, "AcDbXrecord");
        l.push_str(91, c.mask);
        l.push_str(301, "Walls");
        std::uint64_t budget = 100;
        EXPECT_EQ(dxf_layer_states::read("S", l.tags(), resolvers(true), budget).mask, c.want) << c.mask;
    }
}

TEST(ReadLayerStates, LayerEntries) {
    const auto st = read({{100, "AcDbXrecord"}, {91, "3"}, {301, "Walls"}, {302, "desc"}, {330, "1a"}, {90, "1"},
                          {62, "-5"}, {370, "-1"}, {331, "L1"}, {440, "33554559"}, {330, "99"}, {62, "3"},
                          {330, "1B"}, {62, "5"}, {92, "-1023442944"}, {370, "500"}, {1, "Named"}, {390, "P1"},
                          {440, "33554432"}, {330, "1A"}, {90, "30"}});
    EXPECT_EQ(st.mask, 3u);
    EXPECT_EQ(st.current, "Walls");
    EXPECT_EQ(st.description, "desc");
    ASSERT_EQ(st.layers.size(), 2u);
    const doc::Layer& w = st.layers[0];
    EXPECT_EQ(w.name, "Walls");
    EXPECT_EQ(w.color, color::Color::index(5));
    EXPECT_EQ(w.lineweight, doc::Lineweight::ByLayer);
    EXPECT_EQ(w.linetype, "DASHED");
    EXPECT_EQ(w.transparency, 50);
    // The later entry for the same layer wins over the earlier one.
    EXPECT_TRUE(w.on);
    EXPECT_TRUE(w.frozen && w.locked && w.plot && w.vp_freeze_new);
    const doc::Layer& d = st.layers[1];
    EXPECT_EQ(d.color, color::Color::true_color(255, 128, 0));
    EXPECT_EQ(d.lineweight, doc::Lineweight::ByLayer);
    EXPECT_EQ(d.plot_style, "Thick");
    EXPECT_EQ(d.transparency, 90);

    const auto colour_dependent = read({{100, "AcDbXrecord"}, {330, "1A"}, {1, "Named"}}, false);
    EXPECT_EQ(colour_dependent.layers[0].plot_style, "Normal");
}

TEST(ReadLayerStates, TransparencyValues) {
    struct Case {
        const char* value;
        int want;
    };
    for (Case c : {Case{"33554559", 50}, Case{"33554687", 0}, Case{"33554432", 90}, Case{"0", 0}}) {
        const auto st = read({{100, "AcDbXrecord"}, {330, "1A"}, {440, c.value}});
        EXPECT_EQ(st.layers.at(0).transparency, c.want) << c.value;
    }
}

TEST(ReadLayerStates, BudgetEndsAStateEarly) {
    const Pairs p{{100, "AcDbXrecord"}, {330, "1A"}, {330, "1B"}};
    const std::uint64_t one = sizeof(doc::Layer) + 5 + 10 + 6;  // Walls, Continuous, Normal
    std::uint64_t budget = one + 1;
    const auto r = parse(Pairs{{0, "XRECORD"}} + p);
    const auto st = dxf_layer_states::read("S", r.tags(), resolvers(true), budget);
    ASSERT_EQ(st.layers.size(), 1u);
    EXPECT_EQ(budget, 1u);
}

TEST(ReadLayerStates, WhichStatesTakeTheStandardForm) {
    std::vector<doc::LayerState> states(5);
    states[0].name = "Plan";
    states[1].name = "plan";
    states[2].name = "*Tmp";
    states[3].name = "  ";
    states[4].name = "Other";
    const auto flags = dxf_layer_states::writable_as_standard_record(states);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false, false, true}));
    const auto own = dxf_layer_states::own(states, flags);
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].name, "plan");

    io::HandleIssuer handles{0x40};
    const auto plan = dxf_layer_states::Plan::make(flags, handles);
    EXPECT_EQ(plan.ext_dict, "40");
    EXPECT_EQ(plan.states_dict, "41");
    EXPECT_EQ(plan.entries, (std::vector<std::pair<std::size_t, std::string>>{{0, "42"}, {4, "43"}}));
    const auto empty = dxf_layer_states::Plan::make(dxf_layer_states::writable_as_standard_record(std::vector<doc::LayerState>(1)),
                                                    handles);
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_TRUE(empty.ext_dict.empty());
}

}  // namespace
