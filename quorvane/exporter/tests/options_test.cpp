// Plot and PDF options read from a request: defaults, ranges and refusals.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "quorvane/exporter/options.hpp"

namespace quorvane::exporter {
namespace {

using nlohmann::json;

TEST(PdfOptions, AnythingButAnObjectGivesEveryDefault) {
    for (const json& v : {json::object(), json::array(), json("x"), json()}) {
        const PdfOptions o = PdfOptions::from_json(v);
        EXPECT_EQ(o, PdfOptions{}) << v.dump();
        EXPECT_TRUE(o.layers && o.compress && o.hyperlinks);
        EXPECT_FALSE(o.off_layers || o.text_as_geometry);
    }
}

TEST(PdfOptions, ValuesOutOfRangeFallBackToTheirDefaults) {
    struct Case {
        const char* request;
        bool has_size, has_scale, has_offset, has_margins, has_window, geometry;
    };
    const Case cases[] = {
        {R"({"width": 100})", false, false, false, false, false, false},
        {R"({"width": 0, "height": 10})", false, false, false, false, false, false},
        {R"({"width": 100, "height": 10})", true, false, false, false, false, false},
        {R"({"scale": 0})", false, false, false, false, false, false},
        {R"({"scale": -1})", false, false, false, false, false, false},
        {R"({"scale": "2"})", false, false, false, false, false, false},
        {R"({"scale": 2})", false, true, false, false, false, false},
        {R"({"offset": [10, 20]})", false, false, true, false, false, false},
        {R"({"offset": [10]})", false, false, false, false, false, false},
        {R"({"offset": [10, 20, 30]})", false, false, false, false, false, false},
        {R"({"offset": [1e6, 0]})", false, false, false, false, false, false},
        {R"({"margins": [10, 10, 10, 10]})", false, false, false, true, false, false},
        {R"({"margins": [10, 10, 10]})", false, false, false, false, false, false},
        {R"({"margins": [10, 10, 10, 10, 10]})", false, false, false, false, false, false},
        {R"({"margins": [10, "x", 10, 10, 10]})", false, false, false, true, false, false},
        {R"({"margins": [-1, 0, 0, 0]})", false, false, false, false, false, false},
        {R"({"margins": [0, 0, 0, 1000.5]})", false, false, false, false, false, false},
        {R"({"margins": [0, 0, 0, 1000]})", false, false, false, true, false, false},
        {R"({"window": [[100, 0], [0, 50]]})", false, false, false, false, true, false},
        {R"({"window": [[0, 0], [100, 0]]})", false, false, false, false, false, false},
        {R"({"window": [[0, 0]]})", false, false, false, false, false, false},
        {R"({"text": "Geometry"})", false, false, false, false, false, true},
        {R"({"text": "geometry "})", false, false, false, false, false, false},
        {R"({"text": true})", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const PdfOptions o = PdfOptions::from_json(json::parse(c.request));
        EXPECT_EQ(o.size.has_value(), c.has_size) << c.request;
        EXPECT_EQ(o.scale.has_value(), c.has_scale) << c.request;
        EXPECT_EQ(o.offset.has_value(), c.has_offset) << c.request;
        EXPECT_EQ(o.margins.has_value(), c.has_margins) << c.request;
        EXPECT_EQ(o.window.has_value(), c.has_window) << c.request;
        EXPECT_EQ(o.text_as_geometry, c.geometry) << c.request;
    }
    EXPECT_EQ(*PdfOptions::from_json(json::parse(R"({"scale": 2})")).scale, 2.0);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(PdfOptions::from_json(json{{"width", inf}, {"height", 10}}).size);
    const auto m = PdfOptions::from_json(json::parse(R"({"margins": [10, "x", 10, 10, 10]})")).margins;
    EXPECT_EQ(*m, (std::array<double, 4>{10, 10, 10, 10}));
}

TEST(PdfOptions, WindowsTakeTheirCornersInAnyOrder) {
    const auto w = PdfOptions::from_json(json::parse(R"({"window": [[100, 0], [0, 50]]})")).window;
    EXPECT_EQ(w->min, (geom::Vec2{0, 0}));
    EXPECT_EQ(w->max, (geom::Vec2{100, 50}));
    const auto extra = PdfOptions::from_json(json::parse(R"({"window": [[0, 0, 9], [1, 1], [5, 5]]})")).window;
    EXPECT_EQ(extra->max, (geom::Vec2{1, 1}));
}

TEST(PdfOptions, LinksKeepUsableElementsOnly) {
    json links = json::array();
    links.push_back({{"handle", "1F"}, {"url", "  https://example.com/a  "}});
    for (const json& bad : {json(-5), json(2.5), json("xyz")}) links.push_back({{"handle", bad}, {"url", "u"}});
    links.push_back({{"handle", 7}, {"url", "   "}});
    links.push_back({{"handle", 8}, {"url", "mailto:a@b"}});
    const PdfOptions o = PdfOptions::from_json({{"links", links}});
    ASSERT_EQ(o.links.size(), 2u);
    EXPECT_EQ(o.links[0], (PdfLink{doc::Handle(0x1F), "https://example.com/a"}));
    EXPECT_EQ(o.links[1].handle, doc::Handle(8));

    json many = json::array();
    for (int i = 0; i < 10'001; ++i) many.push_back({{"handle", i}, {"url", "u"}});
    EXPECT_EQ(PdfOptions::from_json({{"links", many}}).links.size(), 10'000u);
}

TEST(PdfOptions, PlotStyleNamesAreCutByCharacters) {
    std::string name;
    for (int i = 0; i < 300; ++i) name += "\xC3\xA9";
    const PdfOptions o = PdfOptions::from_json({{"plotStyleTable", name}});
    EXPECT_EQ(*o.plot_style_table, name.substr(0, 520));
}

TEST(PdfOptions, OnlyAMalformedOffsetIsRefused) {
    for (const char* ok : {R"({})", R"([1])", R"({"offset": [10, -20]})", R"({"offset": [100000, 0]})"})
        EXPECT_TRUE(validate_plot_offset_json(json::parse(ok))) << ok;
    for (const char* bad : {R"({"offset": [1e6, 0]})", R"({"offset": [1]})", R"({"offset": "1,2"})"}) {
        auto r = validate_plot_offset_json(json::parse(bad));
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().message(), "plot offset must contain exactly two finite values from -100000 to 100000 mm");
    }
}

}  // namespace
}  // namespace quorvane::exporter
