#include "quorvane/doc/library/library_files.hpp"
#include "quorvane/doc/library/library_linetypes.hpp"
#include "quorvane/doc/library/library_patterns.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::doc::library {
namespace {

namespace lp = ostrel::linpat;

Drawing with_measurement(std::optional<HVal> value) {
    Drawing d = Drawing::bare();
    d.header.vars.erase("MEASUREMENT");
    if (value) d.header.set("$Measurement", *value);
    return d;
}

const Linetype& named(const std::vector<Linetype>& list, std::string_view name) {
    auto it = std::ranges::find(list, name, &Linetype::name);
    if (it == list.end()) throw std::runtime_error("no linetype " + std::string(name));
    return *it;
}

std::vector<double> lengths_of(const Linetype& lt) {
    std::vector<double> out;
    for (const auto& e : lt.pattern) out.push_back(e.length);
    return out;
}

// ---- linetypes ----------------------------------------------------------------------------

TEST(LibraryLinetypes, ListsTheThirtyThreeInOrder) {
    const std::vector<std::string> expected = {
        "BORDER",    "CENTER",    "CENTER2",   "CENTERX2",  "DASHDOT",   "DASHDOT2",  "DASHED",
        "DASHED2",   "DASHEDX2",  "DIVIDE",    "DOT",       "DOT2",      "HIDDEN",    "HIDDEN2",
        "HIDDENX2",  "PHANTOM",   "PHANTOM2",  "ISO02W100", "ISO03W100", "ISO04W100", "ISO05W100",
        "ISO06W100", "ISO07W100", "ISO08W100", "ISO09W100", "ISO10W100", "ISO11W100", "ISO12W100",
        "ISO13W100", "ISO14W100", "ISO15W100", "FENCELINE1", "ZIGZAG"};
    std::vector<std::string> names;
    for (const auto& lt : standard_linetypes()) names.push_back(lt.name);
    EXPECT_EQ(names, expected);
}

TEST(LibraryLinetypes, DescriptionsAndLengthsAsGiven) {
    struct Case {
        std::string_view name;
        std::string_view description;
        std::vector<double> lengths;
    };
    const std::vector<Case> cases = {
        {"BORDER", "Border __ __ . __ __ . __ __ .", {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
        {"CENTERX2", "Center (2x) ________  __  ________", {2.5, -0.5, 0.5, -0.5}},
        {"DASHEDX2", "Dashed (2x) ____  ____  ____", {1.0, -0.5}},
        {"DOT", "Dot . . . . . . . .", {0, -0.25}},
        {"DOT2", "Dot (.5x) ........", {0, -0.125}},
        {"HIDDEN2", "Hidden (.5x) _ _ _ _ _", {0.125, -0.0625}},
        {"PHANTOM", "Phantom ______  __  __  ______", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"ISO02W100", "ISO dash __ __ __ __ __", {0.4724409448818898, -3 / 25.4}},
        {"ISO03W100", "ISO dash space __    __    __", {12 / 25.4, -18 / 25.4}},
        {"ISO07W100", "ISO dot . . . . . . . .", {0, -3 / 25.4}},
        {"ISO15W100",
         "ISO double-dash triple-dot __ __ . . . __ __",
         {12 / 25.4, -3 / 25.4, 12 / 25.4, -3 / 25.4, 0, -3 / 25.4, 0, -3 / 25.4, 0, -3 / 25.4}},
        {"FENCELINE1", "Fenceline circle ----0-----0----", {0.25, -0.1, -0.1, 0.5}},
        {"ZIGZAG", "Zig zag /\\/\\/\\/\\/", {0.0001, -0.2, 0.0001, -0.2}},
    };
    const auto list = standard_linetypes();
    for (const Case& c : cases) {
        const Linetype& lt = named(list, c.name);
        EXPECT_EQ(lt.description, c.description) << c.name;
        EXPECT_EQ(lengths_of(lt), c.lengths) << c.name;
    }
    EXPECT_EQ(named(list, "ZIGZAG").description.size(), 17u);
}

// Only FENCELINE1's second element carries anything beyond a length.
TEST(LibraryLinetypes, EveryElementIsPlainButTheFencelineText) {
    for (const Linetype& lt : standard_linetypes()) {
        for (std::size_t i = 0; i < lt.pattern.size(); ++i) {
            if (lt.name == "FENCELINE1" && i == 1) continue;
            DashElement plain;
            plain.length = lt.pattern[i].length;
            EXPECT_EQ(lt.pattern[i], plain) << lt.name << " element " << i;
        }
    }
    const auto list = standard_linetypes();
    const DashElement& text = named(list, "FENCELINE1").pattern.at(1);
    EXPECT_EQ(text.length, -0.1);
    EXPECT_EQ(text.text, "o");
    EXPECT_EQ(text.style, "Standard");
    EXPECT_EQ(text.scale, 0.1);
    EXPECT_EQ(text.rotation, 0.0);
    EXPECT_EQ(text.offset_x, -0.035);
    EXPECT_EQ(text.offset_y, -0.035);
    EXPECT_EQ(text.shape, std::nullopt);
    EXPECT_EQ(text.flags, 0);
}

TEST(LibraryLinetypes, EachCallGivesAnOwnedCopy) {
    auto a = standard_linetypes();
    const auto b = standard_linetypes();
    EXPECT_EQ(a, b);
    a[0].pattern[0].length = 99;
    a.pop_back();
    EXPECT_EQ(standard_linetypes(), b);
    EXPECT_EQ(b[0].pattern[0].length, 0.5);
}

TEST(LibraryLinetypes, UnitsFollowMeasurement) {
    struct Case {
        const char* what;
        std::optional<HVal> measurement;
        bool metric;
    };
    const std::vector<Case> cases = {
        {"absent", std::nullopt, false},
        {"0", HVal::integer(0), false},
        {"1", HVal::integer(1), true},
        {"2", HVal::integer(2), false},
        {"real 1.0", HVal::real(1.0), true},
        {"text 1", HVal::str("1"), true},
        {"text metric", HVal::str("metric"), false},
        {"point", HVal::point({1, 0, 0}), false},
    };
    const auto inch = standard_linetypes();
    for (const Case& c : cases) {
        const auto got = standard_linetypes_for(with_measurement(c.measurement));
        if (!c.metric) {
            EXPECT_EQ(got, inch) << c.what;
            continue;
        }
        ASSERT_EQ(got.size(), inch.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, inch[i].name);
            EXPECT_EQ(got[i].description, inch[i].description);
            ASSERT_EQ(got[i].pattern.size(), inch[i].pattern.size());
            for (std::size_t k = 0; k < got[i].pattern.size(); ++k)
                EXPECT_EQ(got[i].pattern[k].length, inch[i].pattern[k].length * 25.4) << got[i].name << " " << k;
        }
    }
}

TEST(LibraryLinetypes, MetricValues) {
    const auto list = standard_linetypes_for(Drawing::new_metric());
    EXPECT_EQ(lengths_of(named(list, "ISO02W100")), (std::vector<double>{12, -3}));
    EXPECT_EQ(lengths_of(named(list, "ISO06W100")), (std::vector<double>{24, -3, 0, -3, 0, -3, 0, -3}));
    EXPECT_EQ(lengths_of(named(list, "ISO03W100")), (std::vector<double>{12, -18}));
    EXPECT_EQ(lengths_of(named(list, "DASHED")), (std::vector<double>{12.7, -6.35}));
    for (const Linetype& lt : list) {
        for (const DashElement& e : lt.pattern) {
            if (!e.text) {
                EXPECT_EQ(e.scale, 1.0) << lt.name;
            }
        }
    }

    const Linetype& fence = named(list, "FENCELINE1");
    EXPECT_EQ(lengths_of(fence), (std::vector<double>{6.35, -2.54, -2.54, 12.7}));
    const DashElement& text = fence.pattern.at(1);
    EXPECT_EQ(text.scale, 2.54);
    EXPECT_EQ(text.offset_x, -0.889);
    EXPECT_EQ(text.offset_y, -0.889);
    EXPECT_EQ(text.rotation, 0.0);
    EXPECT_EQ(text.text, "o");
}

// ---- hatch patterns -----------------------------------------------------------------------

TEST(LibraryPatterns, ListsTheTwentyThreeInOrder) {
    const std::vector<std::string_view> expected = {
        "SOLID", "ANSI31", "ANSI32", "ANSI33", "ANSI34", "ANSI35", "ANSI36", "ANSI37",
        "ANSI38", "LINE",   "NET",    "NET3",   "DOTS",   "DASH",   "BRICK",  "SQUARE",
        "CROSS", "EARTH",  "GRASS",  "HONEY",  "ZIGZAG", "AR-CONC", "AR-SAND"};
    const auto list = standard_patterns();
    std::vector<std::string_view> names;
    std::size_t lines = 0;
    for (const auto& p : list) {
        names.push_back(p.name);
        lines += p.lines.size();
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(lines, 52u);
    EXPECT_TRUE(list.front().lines.empty());
    EXPECT_EQ(list.front().description, "Solid fill");
    EXPECT_EQ(standard_patterns(), list);
}

TEST(LibraryPatterns, LinesAsGiven) {
    struct Case {
        std::string_view name;
        std::string_view description;
        std::size_t index;
        PatternLine line;
        std::size_t count;
    };
    const double s = 0.7071067811865476;
    const std::vector<Case> cases = {
        {"ANSI31", "Iron, brick, stone masonry", 0, {45, {0, 0}, {0, 0.125}, {}}, 1},
        {"ANSI34", "Plastic, rubber", 3, {45, {0.2651655, 0}, {0, 0.75}, {}}, 4},
        {"ANSI36", "Marble, slate, glass", 0, {45, {0, 0}, {0.21875, 0.125}, {0.3125, -0.0625, 0, -0.0625}}, 1},
        {"BRICK", "Brick or masonry-type surface", 2, {90, {0.25, 0}, {0, 0.5}, {-0.25, 0.25}}, 3},
        {"CROSS", "A series of crosses", 1, {90, {0.0625, -0.0625}, {0.25, 0.25}, {0.125, -0.375}}, 2},
        {"EARTH", "Earth or ground (subterranean)", 5, {90, {0.21875, 0.21875}, {0.25, 0.25}, {0.25, -0.25}}, 6},
        {"GRASS", "Grass area", 0, {90, {0, 0}, {s, s}, {0.1875, -1.226}}, 3},
        {"HONEY", "Honeycomb pattern", 2, {60, {0.125, 0}, {0.1875, 0.108253}, {0.125, -0.25}}, 3},
        {"ZIGZAG", "Staircase effect", 1, {90, {0.125, 0}, {0.125, 0.125}, {0.125, -0.125}}, 2},
        {"AR-CONC", "Random dot and stone pattern", 2, {100, {1.92, 0.8}, {5.6, 5.28}, {1.6, -8.8}}, 4},
        {"AR-SAND", "Random dot pattern", 2, {-32.5, {0, 0}, {1.456, 2.0992}, {0, -4.32, 0, -1.76}}, 3},
    };
    for (const Case& c : cases) {
        const auto p = pattern(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->description, c.description) << c.name;
        ASSERT_EQ(p->lines.size(), c.count) << c.name;
        EXPECT_EQ(p->lines[c.index], c.line) << c.name;
    }
}

TEST(LibraryPatterns, LookupIgnoresLetterCaseOnly) {
    struct Case {
        std::string_view query;
        std::optional<std::string_view> found;
    };
    const std::vector<Case> cases = {
        {"ANSI31", "ANSI31"},    {"ansi31", "ANSI31"},   {"AnSi31", "ANSI31"},     {" ANSI31", std::nullopt},
        {"ANSI31 ", std::nullopt}, {"ar-sand", "AR-SAND"}, {"AR_SAND", std::nullopt}, {"", std::nullopt},
        {"solid", "SOLID"},      {"ANSI3", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto p = pattern(c.query);
        if (!c.found) {
            EXPECT_FALSE(p) << "'" << c.query << "'";
            continue;
        }
        ASSERT_TRUE(p) << "'" << c.query << "'";
        EXPECT_EQ(p->name, *c.found);
    }
    EXPECT_TRUE(pattern("SOLID")->lines.empty());
}

TEST(LibraryPatterns, PatternForFollowsMeasurement) {
    const Drawing metric = with_measurement(HVal::integer(1));
    const std::vector<Drawing> inch_drawings = {with_measurement(std::nullopt), with_measurement(HVal::integer(0)),
                                                with_measurement(HVal::str("yes"))};
    for (const Drawing& d : inch_drawings)
        for (const auto& p : standard_patterns()) EXPECT_EQ(pattern_for(d, p.name), p) << p.name;

    for (const auto& p : standard_patterns()) {
        const auto m = pattern_for(metric, p.name);
        ASSERT_TRUE(m) << p.name;
        EXPECT_EQ(m->name, p.name);
        EXPECT_EQ(m->description, p.description);
        ASSERT_EQ(m->lines.size(), p.lines.size());
        for (std::size_t i = 0; i < p.lines.size(); ++i) {
            const PatternLine& a = p.lines[i];
            const PatternLine& b = m->lines[i];
            EXPECT_EQ(b.angle, a.angle) << p.name;
            EXPECT_EQ(b.origin, (std::array{a.origin[0] * 25.4, a.origin[1] * 25.4})) << p.name;
            EXPECT_EQ(b.delta, (std::array{a.delta[0] * 25.4, a.delta[1] * 25.4})) << p.name;
            ASSERT_EQ(b.dashes.size(), a.dashes.size());
            for (std::size_t k = 0; k < a.dashes.size(); ++k) EXPECT_EQ(b.dashes[k], a.dashes[k] * 25.4) << p.name;
        }
    }
    for (const Drawing* d : {&metric, &inch_drawings[0]}) {
        EXPECT_FALSE(pattern_for(*d, "NOPE"));
        EXPECT_FALSE(pattern_for(*d, " BRICK"));
    }
}

TEST(LibraryPatterns, MetricValues) {
    const Drawing metric = Drawing::new_metric();
    EXPECT_EQ(pattern_for(metric, "ANSI31")->lines.at(0).delta, (std::array{0.0, 3.175}));
    const auto brick = pattern_for(metric, "brick");
    EXPECT_EQ(brick->lines.at(0).angle, 0.0);
    EXPECT_EQ(brick->lines.at(1), (PatternLine{90, {0, 0}, {0, 12.7}, {6.35, -6.35}}));
    EXPECT_EQ(pattern_for(metric, "AR-CONC")->lines.at(0).delta, (std::array{162.56, 101.6}));
    EXPECT_EQ(pattern_for(metric, "AR-SAND")->lines.at(2).angle, -32.5);
    EXPECT_TRUE(pattern_for(metric, "SOLID")->lines.empty());
}

// ---- the pattern line's JSON form ---------------------------------------------------------

TEST(LibraryPatternLineJson, RoundTripsWithSortedKeys) {
    const std::vector<PatternLine> lines = {
        {45, {0.176777, 0}, {0, 0.25}, {0.125, -0.0625}},
        {0, {0, 0}, {0, 0.125}, {}},
        {-32.5, {-1, 2}, {1.456, 2.0992}, {0, -4.32, 0, -1.76}},
    };
    for (const PatternLine& l : lines) {
        const auto text = json::write(record::to_value(l));
        const auto back = record::read_text<PatternLine>(text);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(*back, l) << text;
    }
    EXPECT_EQ(json::write(record::to_value(lines[1])),
              R"({"angle":0.0,"dashes":[],"delta":[0.0,0.125],"origin":[0.0,0.0]})");
    // Text written directly shows the same byte order, inside a hatch too.
    EXPECT_EQ(record::write_text(lines[1]), R"({"angle":0.0,"dashes":[],"delta":[0.0,0.125],"origin":[0.0,0.0]})");
}

TEST(LibraryPatternLineJson, ReadingNeedsAllFourKeys) {
    const std::string_view full = R"({"angle":45,"origin":[0,0],"delta":[0,0.125],"dashes":[1,-1]})";
    for (std::string_view key : {"angle", "origin", "delta", "dashes"}) {
        auto v = json::parse(full);
        ASSERT_TRUE(v);
        v->erase(std::string(key));
        const auto r = record::read<PatternLine>(*v);
        ASSERT_FALSE(r) << key;
        EXPECT_EQ(r.error().message(), "missing field `" + std::string(key) + "`");
    }
    const auto extra = record::read_text<PatternLine>(
        R"({"angle":45,"origin":[0,0],"delta":[0,0.125],"dashes":[1,-1],"name":"x"})");
    ASSERT_TRUE(extra) << extra.error().message();
    EXPECT_EQ(*extra, (PatternLine{45, {0, 0}, {0, 0.125}, {1, -1}}));
}

TEST(LibraryPatternLineJson, ArrayForm) {
    const auto ok = record::read_text<PatternLine>(R"([90,[0.25,0],[0,0.5],[-0.25,0.25]])");
    ASSERT_TRUE(ok) << ok.error().message();
    EXPECT_EQ(*ok, (PatternLine{90, {0.25, 0}, {0, 0.5}, {-0.25, 0.25}}));
    for (std::string_view bad : {R"([90,[0,0],[0,1]])", R"([90,[0,0],[0,1],[],1])", R"([90,[0,0,0],[0,1],[]])"})
        EXPECT_FALSE(record::read_text<PatternLine>(bad)) << bad;
}

// ---- user files ---------------------------------------------------------------------------

TEST(LibraryFiles, LinetypesKeepWhatTheFileGives) {
    lp::Parsed<lp::LinDefinition> parsed;
    lp::LinDashElement text;
    text.text = "GAS";
    text.style = "my style";
    text.length = -0.2;
    text.scale = 0.0725;
    text.rotation = 0.5;
    text.x_offset = -0.1;
    text.y_offset = -0.05;
    text.absolute_rotation = true;
    lp::LinDashElement dash;
    dash.length = 0.5;
    parsed.definitions = {{"GAS_LINE", "Gas line ----GAS----", {dash, text}}, {"dots", "", {lp::LinDashElement{}}}};
    parsed.warnings = {"line 3: first", "line 9: second"};

    const auto got = files::linetypes_from(parsed);
    ASSERT_EQ(got.linetypes.size(), 2u);
    EXPECT_EQ(got.warnings, parsed.warnings);
    const Linetype& gas = got.linetypes[0];
    EXPECT_EQ(gas.name, "GAS_LINE");
    EXPECT_EQ(gas.description, "Gas line ----GAS----");
    ASSERT_EQ(gas.pattern.size(), 2u);
    DashElement plain;
    plain.length = 0.5;
    EXPECT_EQ(gas.pattern[0], plain);
    const DashElement& e = gas.pattern[1];
    EXPECT_EQ(e.length, -0.2);
    EXPECT_EQ(e.text, "GAS");
    EXPECT_EQ(e.style, "my style");
    EXPECT_EQ(e.scale, 0.0725);
    EXPECT_EQ(e.rotation, 0.5);
    EXPECT_EQ(e.offset_x, -0.1);
    EXPECT_EQ(e.offset_y, -0.05);
    EXPECT_EQ(e.shape, std::nullopt);
    EXPECT_EQ(e.flags, kDashAbsoluteRotation);
    EXPECT_EQ(got.linetypes[1].name, "dots");
    EXPECT_EQ(got.linetypes[1].pattern.at(0), DashElement{});
}

TEST(LibraryFiles, PatternsKeepTheirFamilies) {
    lp::Parsed<lp::PatDefinition> parsed;
    lp::PatDefinition a;
    a.name = "MINE";
    a.description = "Two  families";
    a.families = {{-32.5, 1, 2, 3, 4, {0.5, -0.25, 0}}, {90, 0, 0, 0, 0.125, {}}};
    lp::PatDefinition b;
    b.name = "SECOND";
    b.families = {{0, 0, 0, 0, 1, {}}};
    parsed.definitions = {a, b};
    parsed.warnings = {"line 7: a warning"};

    const auto got = files::patterns_from(parsed);
    EXPECT_EQ(got.warnings, parsed.warnings);
    ASSERT_EQ(got.patterns.size(), 2u);
    EXPECT_EQ(got.patterns[0], (files::UserPattern{"MINE", "Two  families",
                                                   {{-32.5, {1, 2}, {3, 4}, {0.5, -0.25, 0}},
                                                    {90, {0, 0}, {0, 0.125}, {}}}}));
    EXPECT_EQ(got.patterns[1].name, "SECOND");
    EXPECT_EQ(got.patterns[1].description, "");
}

}  // namespace
}  // namespace quorvane::doc::library
