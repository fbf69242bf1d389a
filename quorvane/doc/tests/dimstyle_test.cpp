#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"

namespace record = quorvane::record;
using quorvane::color::Color;
using quorvane::doc::DIM_VARS;
using quorvane::doc::DimStyle;
using json = nlohmann::json;

namespace {

// Keys whose values differ between two styles, by their JSON objects.
std::set<std::string> differing_keys(const DimStyle& a, const DimStyle& b) {
    const json ja = record::to_value(a), jb = record::to_value(b);
    std::set<std::string> out;
    for (const auto& [k, v] : ja.items()) {
        if (jb.at(k) != v) out.insert(k);
    }
    return out;
}

TEST(DimStyleRecord, DefaultsAndIso25) {
    const DimStyle std_style;
    EXPECT_EQ(std_style.name, "Standard");
    EXPECT_EQ(std_style.dim_lineweight, -2);
    EXPECT_EQ(std_style.text_fill_color, Color::by_block());
    EXPECT_EQ(std_style.jog_angle, 45.0);

    const DimStyle iso = DimStyle::iso25();
    const std::set<std::string> want = {
        "name",       "arrowSize",       "extOffset",       "extExtend",
        "textHeight", "textGap",         "decimals",        "textAbove",
        "textInsideHorizontal", "textOutsideHorizontal", "centerMark", "zeroSuppression",
        "baselineSpacing", "forceLineInside", "tolJust"};
    EXPECT_EQ(differing_keys(std_style, iso), want);
    EXPECT_EQ(iso.decimal_separator, ".");
    EXPECT_EQ(iso.text_height, 2.5);
    EXPECT_EQ(iso.zero_suppression, 8);
    EXPECT_EQ(iso.tol_just, 0);
}

TEST(DimStyleJson, WriterEmitsAll71KeysInDeclaredOrder) {
    DimStyle s = DimStyle::iso25();
    s.round = std::numeric_limits<double>::infinity();
    const std::string text = record::write_text(s);
    // Declared order: name first, then the settings, jogAngle last.
    EXPECT_TRUE(text.starts_with(R"({"name":"ISO-25","scale":1.0,"arrowSize":2.5,)")) << text;
    EXPECT_TRUE(text.ends_with(R"("fixedExt":false,"fixedExtLength":1.0,"jogAngle":45.0})")) << text;
    EXPECT_NE(text.find(R"("round":null,)"), std::string::npos);
    EXPECT_NE(text.find(R"("dimLineColor":{"kind":"byBlock"},)"), std::string::npos);
    EXPECT_NE(text.find(R"("arrowBlock":"",)"), std::string::npos);
    EXPECT_NE(text.find(R"("dimLineweight":-2,)"), std::string::npos);

    const json value = record::to_value(s);
    EXPECT_EQ(value.size(), 71u);
    EXPECT_TRUE(value.at("round").is_null());
    // The DIMxxx table names 69 distinct keys, all of them fields.
    std::set<std::string_view> keys;
    for (const auto& [var, key] : DIM_VARS) {
        EXPECT_TRUE(value.contains(std::string{key})) << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 69u);
    // A non-finite real written as null does not read back.
    EXPECT_FALSE(record::read_text<DimStyle>(text).has_value());
}

TEST(DimStyleJson, RoundTripAndMissingKeysComeFromStandard) {
    const DimStyle iso = DimStyle::iso25();
    EXPECT_EQ(record::read_text<DimStyle>(record::write_text(iso)), iso);
    EXPECT_EQ(record::read<DimStyle>(record::to_value(iso)), iso);

    EXPECT_EQ(record::read_text<DimStyle>("{}"), DimStyle{});
    EXPECT_EQ(record::read_text<DimStyle>("[]"), DimStyle{});

    auto named = record::read_text<DimStyle>(R"({"name":"A"})");
    ASSERT_TRUE(named);
    DimStyle want;
    want.name = "A";
    EXPECT_EQ(*named, want);
    EXPECT_EQ(named->text_style, "Standard");
    EXPECT_EQ(named->decimal_separator, ".");
    EXPECT_EQ(named->jog_angle, 45.0);

    // Keys are exact: a variable name or a different capitalisation is skipped.
    auto skipped = record::read_text<DimStyle>(R"({"DIMTXT":9.0,"TextHeight":9.0,"other":[{}]})");
    ASSERT_TRUE(skipped);
    EXPECT_EQ(*skipped, DimStyle{});

    auto eight = record::read_text<DimStyle>(R"(["B",2.0,3.0,4.0,5.0,6.0,7.0,1])");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->name, "B");
    EXPECT_EQ(eight->text_gap, 7.0);
    EXPECT_EQ(eight->decimals, 1);
    EXPECT_EQ(eight->angular_decimals, 0);
    EXPECT_EQ(eight->linear_factor, 1.0);
}

TEST(DimStyleJson, FieldKindsAndErrors) {
    struct Case {
        std::string text;
        std::optional<std::string> error;  // none: the read succeeds
    };
    // Every value of the default style in declared order, and one more.
    nlohmann::ordered_json all = nlohmann::ordered_json::parse(record::write_text(DimStyle{}));
    nlohmann::ordered_json seq = nlohmann::ordered_json::array();
    for (const auto& [k, v] : all.items()) seq.push_back(v);
    ASSERT_EQ(seq.size(), 71u);
    EXPECT_EQ(record::read_text<DimStyle>(seq.dump()), DimStyle{});
    seq.push_back(0);
    const std::string long_array = seq.dump();
    const std::vector<Case> cases = {
        {R"({"decimals":2})", std::nullopt},
        {R"({"decimals":2.0})", "invalid type: floating point `2.0`, expected u8"},
        {R"({"decimals":"2"})", "invalid type: string \"2\", expected u8"},
        {R"({"decimals":256})", "invalid value: integer `256`, expected u8"},
        {R"({"decimals":2.5})", "invalid type: floating point `2.5`, expected u8"},
        {R"({"decimals":-1})", "invalid value: integer `-1`, expected u8"},
        {R"({"dimLineweight":-3})", std::nullopt},
        {R"({"dimLineweight":40000})", "invalid value: integer `40000`, expected i16"},
        {R"({"dimLineweight":-32769})", "invalid value: integer `-32769`, expected i16"},
        {R"({"scale":3})", std::nullopt},
        {R"({"scale":null})", "invalid type: null, expected f64"},
        {R"({"scale":"3"})", "invalid type: string \"3\", expected f64"},
        {R"({"tolerance":1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"tolerance":true})", std::nullopt},
        {R"({"post":null})", "invalid type: null, expected a string"},
        {R"({"textColor":{"kind":"index","value":300}})", "invalid value: integer `300`, expected u8"},
        {R"({"scale":1.0,"scale":2.0})", "duplicate field `scale`"},
        {long_array, "invalid length 72, expected fewer elements in array"},
        {"null", "invalid type: null, expected struct DimStyle"},
        {"3", "invalid type: integer `3`, expected struct DimStyle"},
        {R"("Standard")", "invalid type: string \"Standard\", expected struct DimStyle"},
    };
    for (const auto& c : cases) {
        auto r = record::read_text<DimStyle>(c.text);
        if (!c.error) {
            EXPECT_TRUE(r.has_value()) << c.text << ": " << r.error().message();
            continue;
        }
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error().message(), *c.error) << c.text;
    }
    EXPECT_EQ(record::read_text<DimStyle>(R"({"scale":3})")->scale, 3.0);
    EXPECT_EQ(record::read_text<DimStyle>(R"({"dimLineweight":-3})")->dim_lineweight, -3);
}

TEST(DimStyleJson, ArrayOfAll71ValuesFillsTheFieldsInOrder) {
    // Values that all differ from the defaults, so a shifted position shows.
    DimStyle s = DimStyle::iso25();
    s.text_color = Color::true_color(1, 2, 3);
    s.ext_lineweight = 35;
    s.jog_angle = 30.0;
    nlohmann::ordered_json all = nlohmann::ordered_json::parse(record::write_text(s));
    nlohmann::ordered_json seq = nlohmann::ordered_json::array();
    for (const auto& [k, v] : all.items()) seq.push_back(v);
    ASSERT_EQ(seq.size(), 71u);
    EXPECT_EQ(record::read<DimStyle>(json::parse(seq.dump())), s);
}

TEST(DimStyleRecord, EqualityComparesRealsAsNumbers) {
    DimStyle a;
    a.tick_size = std::nan("");
    EXPECT_FALSE(a == a);
    DimStyle b, c;
    b.round = 0.0;
    c.round = -0.0;
    EXPECT_EQ(b, c);
    c.text_style = "standard";
    EXPECT_NE(b, c);
    const std::vector<DimStyle> l1 = {DimStyle{}, DimStyle::iso25()};
    std::vector<DimStyle> l2 = l1;
    EXPECT_EQ(l1, l2);
    l2.pop_back();
    EXPECT_NE(l1, l2);
}

TEST(DimStyleFieldName, VariablesAndKeysInAnyAsciiCase) {
    struct Case {
        std::string text;
        std::optional<std::string_view> want;
    };
    const std::vector<Case> cases = {
        {"dimscale", "scale"},     {"DIMSCALE", "scale"},       {"Scale", "scale"},
        {"ARROWSIZE", "arrowSize"}, {"DimJogAng", "jogAngle"},  {"DIMTFILLCLR", "textFillColor"},
        {"dimblk1", "arrowBlock1"}, {"ANNOTATIVE", "annotative"}, {"Name", "name"},
        {"$DIMSCALE", std::nullopt}, {"DIMSAH", std::nullopt},  {"", std::nullopt},
        {" DIMSCALE", std::nullopt}, {"DIMSCAL", std::nullopt}, {"DIMSCALE\xC3\xA9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DimStyle::field_name(c.text), c.want) << c.text;
    for (const auto& [var, key] : DIM_VARS) {
        EXPECT_EQ(DimStyle::field_name(var), key);
        EXPECT_EQ(DimStyle::field_name(key), key);
    }
}

}  // namespace
