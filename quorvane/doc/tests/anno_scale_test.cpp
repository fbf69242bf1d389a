#include "quorvane/doc/styles/anno_scale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::doc {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(AnnoScaleTest, BuiltInLists) {
    const std::vector<std::string> metric_names{"1:1",  "1:2",  "1:4",  "1:5",  "1:8", "1:10",
                                                "1:16", "1:20", "1:30", "1:40", "1:50", "1:100",
                                                "2:1",  "4:1",  "8:1",  "10:1", "100:1"};
    const std::vector<AnnoScale> metric = metric_scales();
    ASSERT_EQ(metric.size(), metric_names.size());
    for (std::size_t i = 0; i < metric.size(); ++i) {
        EXPECT_EQ(metric[i].name, metric_names[i]);
        // Every metric scale has one side of 1 and is valid.
        EXPECT_TRUE(metric[i].paper_units == 1.0 || metric[i].drawing_units == 1.0) << metric[i].name;
        EXPECT_TRUE(metric[i].valid()) << metric[i].name;
    }
    EXPECT_EQ(metric[12], AnnoScale::make("2:1", 2, 1));
    EXPECT_EQ(metric[12].ratio(), 0.5);
    EXPECT_EQ(metric[11].ratio(), 100.0);

    const std::vector<AnnoScale> imperial = imperial_scales();
    ASSERT_EQ(imperial.size(), 33u);
    EXPECT_TRUE(std::equal(metric.begin(), metric.end(), imperial.begin()));
    struct Arch {
        std::size_t index;
        const char* name;
        double paper, drawing, ratio;
    };
    const std::vector<Arch> arch{
        {17, "1/128\" = 1'-0\"", 0.0078125, 12, 1536},
        {21, "3/32\" = 1'-0\"", 0.09375, 12, 128},
        {24, "1/4\" = 1'-0\"", 0.25, 12, 48},
        {29, "1-1/2\" = 1'-0\"", 1.5, 12, 8},
        {32, "1'-0\" = 1'-0\"", 12, 12, 1},
    };
    for (const Arch& a : arch) {
        EXPECT_EQ(imperial[a.index], AnnoScale::make(a.name, a.paper, a.drawing));
        EXPECT_EQ(imperial[a.index].ratio(), a.ratio) << a.name;
    }
    for (std::size_t i = 17; i < imperial.size(); ++i) EXPECT_EQ(imperial[i].drawing_units, 12.0);

    // A new list each time: changing one leaves the next untouched.
    std::vector<AnnoScale> changed = metric_scales();
    changed[0].name = "x";
    EXPECT_EQ(metric_scales()[0].name, "1:1");
}

TEST(AnnoScaleTest, ValidityAndRatio) {
    struct Case {
        double paper, drawing;
        bool valid;
        double ratio;
    };
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::vector<Case> cases{
        {1, 100, true, 100},      {2, 1, true, 0.5},   {0, 1, false, 1},   {-0.0, 1, false, 1},
        {1, -2, false, 1},        {INF, 1, false, 1},  {NaN, 1, false, 1}, {tiny, 1, false, 1},  // overflow
        {1, tiny, true, tiny},    {1e300, 1e-300, false, 1},                                       // underflow
    };
    for (const Case& c : cases) {
        const AnnoScale s = AnnoScale::make("s", c.paper, c.drawing);
        EXPECT_EQ(s.valid(), c.valid) << c.paper << " " << c.drawing;
        EXPECT_EQ(s.ratio(), c.ratio) << c.paper << " " << c.drawing;
    }
    EXPECT_NE(AnnoScale::make("n", NaN, 1), AnnoScale::make("n", NaN, 1));
    EXPECT_NE(AnnoScale::make("A", 1, 1), AnnoScale::make("a", 1, 1));
}

TEST(AnnoScaleTest, LookupByName) {
    Drawing d = Drawing::bare();
    d.anno_scales.push_back(AnnoScale::make("Detail ÄB", 1, 3));
    struct Case {
        const char* name;
        std::optional<std::size_t> found;  // index in the list
    };
    const std::vector<Case> cases{
        {"1:50", 10},
        {" \t1:50\t ", 10},
        {"\u00A01:50\u3000", 10},  // Unicode white space is trimmed too
        {"1:50.0", std::nullopt},
        {"1 :50", std::nullopt},
        {"1/4\" = 1'-0\"", 24},
        {"detail äb", std::nullopt},  // only ASCII letters fold
        {"detail Äb", 33},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const AnnoScale* s = anno_scale(d, c.name);
        if (c.found) {
            ASSERT_NE(s, nullptr) << c.name;
            EXPECT_EQ(s, &d.anno_scales[*c.found]) << c.name;
        } else {
            EXPECT_EQ(s, nullptr) << c.name;
        }
    }
    d.anno_scales.clear();
    EXPECT_EQ(anno_scale(d, "1:1"), nullptr);
}

TEST(AnnoScaleTest, CurrentScale) {
    struct Case {
        std::string name;
        std::vector<AnnoScale> list;
        std::optional<HVal> cannoscale;
        AnnoScale expected;
    };
    const AnnoScale one = AnnoScale::make("1:1", 1, 1);
    const AnnoScale hundred = AnnoScale::make("1:100", 1, 100);
    const std::vector<Case> cases{
        {"text with blanks", metric_scales(), HVal::str(" 1:100 "), hundred},
        {"integer", {AnnoScale::make("1:1", 2, 2)}, HVal::integer(100), AnnoScale::make("1:1", 2, 2)},
        {"unset", {AnnoScale::make("1:1", 2, 2)}, std::nullopt, AnnoScale::make("1:1", 2, 2)},
        {"unset, no 1:1", {hundred}, std::nullopt, one},
        {"point", {AnnoScale::make("1:1", 3, 3)}, HVal::point({1, 2, 3}), AnnoScale::make("1:1", 3, 3)},
        {"empty list", {}, HVal::str("1:100"), one},
        {"unknown name", metric_scales(), HVal::str("1:7"), one},
        {"first of two is invalid", {AnnoScale::make("X", 0, 5), AnnoScale::make("X", 1, 5)}, HVal::str("X"), one},
        {"invalid 1:1 entry", {AnnoScale::make("1:1", 0, 0)}, std::nullopt, one},
        {"name as stored", {AnnoScale::make("Big SCALE", 1, 7)}, HVal::str("big scale"),
         AnnoScale::make("Big SCALE", 1, 7)},
    };
    for (const Case& c : cases) {
        Drawing d = Drawing::bare();
        d.anno_scales = c.list;
        if (c.cannoscale) d.header.set("$cannoscale", *c.cannoscale);
        EXPECT_EQ(current_anno_scale(d), c.expected) << c.name;
    }
}

TEST(AnnoScaleTest, Json) {
    const AnnoScale s = AnnoScale::make("1:100", 1, 100);
    EXPECT_EQ(record::write_text(s), R"({"name":"1:100","paperUnits":1.0,"drawingUnits":100.0})");
    EXPECT_EQ(record::read_text<AnnoScale>(record::write_text(s)), s);
    struct Case {
        const char* text;
        std::optional<AnnoScale> read;
        const char* error;
    };
    const std::vector<Case> cases{
        {R"({"drawingUnits":4,"name":"a","paperUnits":2})", AnnoScale::make("a", 2, 4), nullptr},
        {R"({"name":"a","paperUnits":2,"drawingUnits":4,"other":[1]})", AnnoScale::make("a", 2, 4), nullptr},
        {R"(["a",2,4])", AnnoScale::make("a", 2, 4), nullptr},
        {R"({"name":"a","paperUnits":2})", std::nullopt, "missing field `drawingUnits`"},
        {R"({"name":"a","paperUnits":2,"drawingUnits":4,"name":"b"})", std::nullopt, "duplicate field `name`"},
        {R"({"name":"a","paperUnits":"2","drawingUnits":4})", std::nullopt, "invalid type"},
        {R"({"name":"a","PaperUnits":2,"drawingUnits":4})", std::nullopt, "missing field `paperUnits`"},
        {R"(["a",2])", std::nullopt, "invalid length 2"},
        {R"({"name":"a","paperUnits":null,"drawingUnits":4})", std::nullopt, "invalid type"},
    };
    for (const Case& c : cases) {
        const auto r = record::read_text<AnnoScale>(c.text);
        if (c.read) {
            ASSERT_TRUE(r) << c.text << ": " << r.error().message();
            EXPECT_EQ(*r, *c.read) << c.text;
        } else {
            ASSERT_FALSE(r) << c.text;
            EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
        }
    }
    // Non-finite numbers are written as null.
    EXPECT_EQ(record::write_text(AnnoScale::make("x", INF, 1)), R"({"name":"x","paperUnits":null,"drawingUnits":1.0})");
}

TEST(AnnoScaleTest, EntityJsonCarriesTheList) {
    Common c;
    EXPECT_EQ(record::to_value(c).count("annoScales"), 0u);
    c.anno_scales = {AnnoScale::make("1:2", 1, 2)};
    EXPECT_EQ(record::to_value(c).at("annoScales"),
              nlohmann::json::parse(R"([{"drawingUnits":2.0,"name":"1:2","paperUnits":1.0}])"));
}

}  // namespace
}  // namespace quorvane::doc
