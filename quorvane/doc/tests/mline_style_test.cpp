#include "quorvane/doc/styles/mline_style.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/styles/mline_style_lookup.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

constexpr double PI = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

MLineStyle with_offsets(const std::vector<double>& offsets) {
    MLineStyle s;
    s.elements.clear();
    for (std::size_t i = 0; i < offsets.size(); ++i)
        s.elements.push_back(MLineElement{offsets[i], color::Color::index(static_cast<std::uint8_t>(i + 1)),
                                          "L" + std::to_string(i)});
    return s;
}

std::vector<double> offsets_of(const MLineStyle& s) {
    std::vector<double> out;
    for (const MLineElement& e : s.elements) out.push_back(e.offset);
    return out;
}

std::vector<std::string> linetypes_of(const MLineStyle& s) {
    std::vector<std::string> out;
    for (const MLineElement& e : s.elements) out.push_back(e.linetype);
    return out;
}

TEST(MLineStyleTest, DefaultStyle) {
    const MLineStyle s = MLineStyle::default_style();
    EXPECT_EQ(s.name, "STANDARD");
    EXPECT_EQ(s.description, "");
    EXPECT_EQ(s.elements, (std::vector<MLineElement>{{0.5, color::Color::by_layer(), "ByLayer"},
                                                      {-0.5, color::Color::by_layer(), "ByLayer"}}));
    for (const MLineCaps& c : {s.start_caps, s.end_caps}) EXPECT_EQ(c, (MLineCaps{false, false, false, PI / 2}));
    EXPECT_FALSE(s.joints);
    EXPECT_FALSE(s.fill);
}

TEST(MLineStyleTest, SanitizedElements) {
    struct Case {
        std::string name;
        std::vector<double> in;
        std::vector<double> offsets;
        std::vector<std::string> linetypes;  // which input elements survive, in their new order
    };
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(i);
    const std::vector<Case> cases{
        {"unusable offsets go before the count", {0.5, NaN, 2e12, -0.5, 1.0}, {1.0, 0.5, -0.5}, {"L4", "L0", "L3"}},
        {"the first 16 are kept, then sorted",
         twenty,
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
         {"L15", "L14", "L13", "L12", "L11", "L10", "L9", "L8", "L7", "L6", "L5", "L4", "L3", "L2", "L1", "L0"}},
        {"the bound 1e12 is out, just below it stays", {1e12, 999999999999.0, -1e12}, {999999999999.0}, {"L1"}},
        {"+0 ranks above -0", {-0.0, 0.0}, {0.0, -0.0}, {"L1", "L0"}},
        {"equal offsets keep their order", {1, 2, 1}, {2, 1, 1}, {"L1", "L0", "L2"}},
        {"already sane", {0.5, -0.5}, {0.5, -0.5}, {"L0", "L1"}},
    };
    for (const Case& c : cases) {
        const MLineStyle s = MLineStyle::sanitized(with_offsets(c.in));
        const std::vector<double> got = offsets_of(s);
        ASSERT_EQ(got.size(), c.offsets.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], c.offsets[i]) << c.name << " #" << i;
            EXPECT_EQ(std::signbit(got[i]), std::signbit(c.offsets[i])) << c.name << " #" << i;
        }
        EXPECT_EQ(linetypes_of(s), c.linetypes) << c.name;
    }
}

TEST(MLineStyleTest, SanitizedWithNothingUsableKeepsOneElementOnThePath) {
    for (const std::vector<double>& in : {std::vector<double>{INF, -INF}, std::vector<double>{}}) {
        const MLineStyle s = MLineStyle::sanitized(with_offsets(in));
        EXPECT_EQ(s.elements, (std::vector<MLineElement>{{0.0, color::Color::by_layer(), "ByLayer"}}));
    }
}

TEST(MLineStyleTest, SanitizedCapAngles) {
    struct Case {
        double in;
        double out;
    };
    const std::vector<Case> cases{
        {0.0, 0.17453292519943295}, {3.0, 2.9670597283903604}, {NaN, PI / 2}, {INF, PI / 2},
        {-INF, PI / 2},             {1.0, 1.0},                {-1.0, 0.17453292519943295},
    };
    for (const Case& c : cases) {
        MLineStyle s;
        s.start_caps.angle = c.in;
        s.end_caps.angle = c.in;
        const MLineStyle out = MLineStyle::sanitized(s);
        EXPECT_EQ(out.start_caps.angle, c.out) << c.in;
        EXPECT_EQ(out.end_caps.angle, c.out) << c.in;
    }
}

TEST(MLineStyleTest, SanitizedKeepsEverythingElse) {
    MLineStyle s = with_offsets({-1, 1});
    s.name = " Odd ";
    s.description = "d";
    s.start_caps = {true, true, false, 1.0};
    s.end_caps = {false, true, true, 2.0};
    s.joints = true;
    s.fill = color::Color::index(3);
    MLineStyle want = s;
    std::swap(want.elements[0], want.elements[1]);
    EXPECT_EQ(MLineStyle::sanitized(s), want);
}

TEST(MLineStyleTest, Json) {
    struct Case {
        std::string name;
        json in;
        MLineStyle want;
    };
    MLineStyle no_elements;
    no_elements.elements.clear();
    MLineStyle partial;
    partial.name = "Road";
    partial.elements = {MLineElement{0.0, color::Color::by_layer(), "ByLayer"}, MLineElement{2.0, {}, "Dash"}};
    partial.end_caps.outer_arc = true;
    partial.fill = color::Color::index(5);
    const std::vector<Case> cases{
        {"empty object", json::object(), MLineStyle::default_style()},
        {"empty element list is kept", {{"elements", json::array()}}, no_elements},
        {"null fill", {{"fill", nullptr}, {"unknown", 1}}, MLineStyle::default_style()},
        {"partial objects",
         {{"name", "Road"},
          {"elements", {json::object(), {{"offset", 2}, {"linetype", "Dash"}}}},
          {"endCaps", {{"outerArc", true}}},
          {"fill", record::to_value(color::Color::index(5))}},
         partial},
    };
    for (const Case& c : cases) {
        const auto r = record::read<MLineStyle>(c.in);
        ASSERT_TRUE(r) << c.name << ": " << r.error().message();
        EXPECT_EQ(*r, c.want) << c.name;
    }
    EXPECT_EQ(record::write_text(MLineStyle::default_style()),
              R"({"name":"STANDARD","description":"",)"
              R"("elements":[{"offset":0.5,"color":{"kind":"byLayer"},"linetype":"ByLayer"},)"
              R"({"offset":-0.5,"color":{"kind":"byLayer"},"linetype":"ByLayer"}],)"
              R"("startCaps":{"line":false,"outerArc":false,"innerArcs":false,"angle":1.5707963267948966},)"
              R"("endCaps":{"line":false,"outerArc":false,"innerArcs":false,"angle":1.5707963267948966},)"
              R"("joints":false,"fill":null})");
    EXPECT_EQ(record::read<MLineStyle>(record::to_value(partial)), partial);
    // Values are taken as they stand; only the wrong JSON kind fails.
    EXPECT_TRUE(record::read<MLineStyle>(json{{"startCaps", {{"angle", 9}}}}));
    EXPECT_FALSE(record::read<MLineStyle>(json{{"joints", 1}}));
    EXPECT_FALSE(record::read<MLineStyle>(json{{"elements", {{{"offset", "x"}}}}}));
}

MLineStyle named(std::string name) {
    MLineStyle s;
    s.name = std::move(name);
    return s;
}

TEST(MLineStyleTest, LookupByName) {
    Drawing d = Drawing::bare();
    d.mline_styles = {named(" LEAD"), named("Road"), named("STANDARD"), named("road")};
    d.mline_styles[1].description = "first";
    struct Case {
        std::string name;
        const MLineStyle* want;
    };
    const std::vector<Case> cases{
        {"  standard \t", &d.mline_styles[2]},
        {"ROAD", &d.mline_styles[1]},  // the first match in list order
        {"LEAD", nullptr},             // stored names are not trimmed
        {"STANDAR", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(mline_style(d, c.name), c.want) << '"' << c.name << '"';
    d.mline_styles.clear();
    EXPECT_EQ(mline_style(d, "STANDARD"), nullptr);
}

TEST(MLineStyleTest, CurrentStyle) {
    struct Case {
        std::string name;
        std::vector<MLineStyle> styles;
        std::optional<HVal> cmlstyle;
        std::string want;  // the description of the style found
    };
    auto style = [](std::string name, std::string description) {
        MLineStyle s = named(std::move(name));
        s.description = std::move(description);
        return s;
    };
    const std::vector<Case> cases{
        {"named style", {style("STANDARD", "std"), style("Road", "road")}, HVal::str(" road "), "road"},
        {"an integer means STANDARD", {style("Road", "road"), style("standard", "std")}, HVal::integer(5), "std"},
        {"unknown name falls back to STANDARD", {style("Road", "road"), style("Standard", "std")},
         HVal::str("Rail"), "std"},
        {"no CMLSTYLE", {style("Road", "road"), style("STANDARD", "std")}, std::nullopt, "std"},
        {"nothing matches: the default", {style("Road", "road")}, HVal::str("Rail"), ""},
        {"no styles: the default", {}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Drawing d = Drawing::bare();
        d.mline_styles = c.styles;
        d.header.vars.erase("CMLSTYLE");
        if (c.cmlstyle) d.header.set("$cmlstyle", *c.cmlstyle);
        const MLineStyle got = current_mline_style(d);
        EXPECT_EQ(got.description, c.want) << c.name;
        if (c.want.empty()) {
            EXPECT_EQ(got, MLineStyle::default_style()) << c.name;
        }
    }
}

}  // namespace
}  // namespace quorvane::doc
