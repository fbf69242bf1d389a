#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quorvane/base/record_json.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_ext;
using ext_test::make_tags;
using ext_test::Pairs;
using ext_test::pairs_of;
using nlohmann::json;

struct Maps {
    HandleNames styles{{"11", "Romans"}};
    HandleNames blocks{{"2F", "_Open30"}};
    HandleNames linetypes{{"16", "DASHED"}};
    DimHandleMaps view() const { return {styles, blocks, linetypes}; }
};

std::optional<std::string> find_value(const HandleNames& m, std::string_view name) {
    for (const auto& [h, n] : m) {
        if (n == name) return h;
    }
    return std::nullopt;
}

DimLookups lookups_of(const Maps& m) {
    return {[&](std::string_view n) { return find_value(m.styles, n); },
            [&](std::string_view n) { return find_value(m.blocks, n); },
            [&](std::string_view n) { return find_value(m.linetypes, n); }};
}

json colour(const color::Color& c) { return record::to_value(c); }

TEST(ExtDimVars, TableHoldsSixtyNineCodes) {
    EXPECT_EQ(dim_var_table().size(), 69u);
    for (int code : {173, 274, 286, 287, 288}) EXPECT_EQ(dim_field(code), nullptr) << code;
    ASSERT_NE(dim_field(40), nullptr);
    EXPECT_EQ(dim_field(40)->field, "scale");
    EXPECT_EQ(dim_field(50)->kind, DimVarKind::Angle);
}

TEST(ExtDimVars, ReadsListsAsTheTextGivesThem) {
    const Maps maps;
    struct Case {
        const char* what;
        Pairs body;
        json expected;
    };
    const std::vector<Case> cases = {
        {"later pair wins", {{1070, "40"}, {1040, "2.5"}, {1070, "40"}, {1040, "3"}}, {{"scale", 3.0}}},
        {"unknown code skipped", {{1070, "173"}, {1070, "1"}, {1070, "41"}, {1040, "0.5"}}, {{"arrowSize", 0.5}}},
        {"colour 256", {{1070, "176"}, {1070, "256"}}, {{"dimLineColor", colour(color::Color::by_layer())}}},
        {"colour -1", {{1070, "176"}, {1070, "-1"}}, {{"dimLineColor", colour(color::Color::by_layer())}}},
        {"colour 0", {{1070, "176"}, {1070, "0"}}, {{"dimLineColor", colour(color::Color::by_block())}}},
        {"colour 40000", {{1070, "176"}, {1071, "40000"}}, json::object()},
        {"separator", {{1070, "278"}, {1070, "44"}}, {{"decimalSeparator", ","}}},
        {"control character", {{1070, "278"}, {1070, "10"}}, json::object()},
        {"C1 character", {{1070, "278"}, {1070, "150"}}, json::object()},
        {"jog angle", {{1070, "50"}, {1040, "0.7853981633974483"}}, {{"jogAngle", 45.0}}},
        {"arrow handle 0", {{1070, "342"}, {1005, "0"}}, {{"arrowBlock", ""}}},
        {"arrow empty text", {{1070, "342"}, {1000, ""}}, {{"arrowBlock", ""}}},
        {"arrow by handle", {{1070, "342"}, {1005, "2f"}}, {{"arrowBlock", "_Open30"}}},
        {"arrow unknown handle", {{1070, "342"}, {1005, "99"}}, json::object()},
        {"text style", {{1070, "340"}, {1005, " 11 "}}, {{"textStyle", "Romans"}}},
        {"flag", {{1070, "71"}, {1070, "5"}}, {{"tolerance", true}}},
        {"pair cut by the end", {{1070, "40"}}, json::object()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_dimvar_list(make_tags(c.body), maps.view()), c.expected) << c.what;
    }
}

TEST(ExtDimVars, ListIsReadWithinItsBudget) {
    const Maps maps;
    Pairs body;
    for (int i = 0; i < 8190; ++i) body.emplace_back(1000, "pad");
    body.insert(body.end(), {{1070, "40"}, {1040, "2"}, {1070, "41"}, {1040, "3"}});
    const json got = read_dimvar_list(make_tags(body), maps.view());
    EXPECT_EQ(got, (json{{"scale", 2.0}}));  // the second pair lies past 8192 tags
}

TEST(ExtDimVars, Encoding) {
    const Maps maps;
    const DimLookups look = lookups_of(maps);
    using V = DimValue;
    struct Case {
        const char* what;
        DimVarKind kind;
        json value;
        std::optional<DimValue> expected;
    };
    const std::vector<Case> cases = {
        {"angle", DimVarKind::Angle, 45.0, V{V::Kind::Real, 0.7853981633974483, 0, {}}},
        {"real from integer", DimVarKind::Real, 2, V{V::Kind::Real, 2.0, 0, {}}},
        {"integer refuses a fraction", DimVarKind::Integer, 2.5, std::nullopt},
        {"flag", DimVarKind::Flag, true, V{V::Kind::Integer, 0, 1, {}}},
        {"empty arrow", DimVarKind::Block, "", V{V::Kind::Handle, 0, 0, "0"}},
        {"arrow", DimVarKind::Block, "_Open30", V{V::Kind::Handle, 0, 0, "2F"}},
        {"empty linetype", DimVarKind::Linetype, "", std::nullopt},
        {"linetype", DimVarKind::Linetype, "DASHED", V{V::Kind::Handle, 0, 0, "16"}},
        {"unknown style", DimVarKind::TextStyle, "Nope", std::nullopt},
        {"empty separator", DimVarKind::Character, "", V{V::Kind::Integer, 0, 46, {}}},
        {"by layer", DimVarKind::Colour, colour(color::Color::by_layer()), V{V::Kind::Integer, 0, 256, {}}},
        {"palette red", DimVarKind::Colour, colour(color::Color::true_color(255, 0, 0)), V{V::Kind::Integer, 0, 1, {}}},
        {"near red", DimVarKind::Colour, colour(color::Color::true_color(250, 3, 2)), V{V::Kind::Integer, 0, 1, {}}},
        {"wrong type", DimVarKind::Text, 3, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(encode(c.kind, c.value, look), c.expected) << c.what;
}

TEST(ExtDimVars, OverridesRoundTripThroughAList) {
    const Maps maps;
    const doc::OverrideMap overrides{
        {"scale", 2.5},           {"DIMASZ", 0.25},         {"jogAngle", 30.0},
        {"decimals", 3},          {"textColor", colour(color::Color::index(3))},
        {"decimalSeparator", ","}, {"arrowBlock1", "_Open30"}, {"dimLinetype", "DASHED"},
        {"textStyle", "Romans"},  {"tolerance", true},      {"post", "<> mm"},
        {"notAField", 1},         {"textHeight", "oops"},
    };
    const TagList list = dimvar_list("DSTYLE", overrides, lookups_of(maps));
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(pairs_of(list.tags().last(3)), (Pairs{{1070, "173"}, {1070, "1"}, {1002, "}"}}));

    TagList record;
    record.push_str(0, "DIMENSION");
    record.push_str(1001, "ACAD");
    for (const Tag& t : list) t.value.is_text() ? record.push_str(t.code, t.text()) : record.push(t);
    const json back = read_dimvar_list(xdata_list(xdata(record, "ACAD"), "DSTYLE"), maps.view());

    json expected = json::object();
    for (const auto& [k, v] : overrides) {
        if (k == "notAField" || k == "textHeight") continue;
        expected[std::string(*doc::DimStyle::field_name(k))] = *canonical(k, v);
    }
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(dimvar_list("DSTYLE", {{"notAField", 1}}, lookups_of(maps)).empty());
}

TEST(ExtDimVars, NewerVariablesOfAStyleRecord) {
    const Maps maps;
    const auto record = make_tags({{0, "DIMSTYLE"}, {1001, "QUORVANE"}, {1000, "DIMVARS"}, {1002, "{"},
                                   {1070, "290"}, {1070, "1"}, {1070, "49"}, {1040, "2"}, {1002, "}"}});
    EXPECT_EQ(read_newer_dimvars(record, maps.view()), (json{{"fixedExt", true}, {"fixedExtLength", 2.0}}));
    EXPECT_EQ(read_newer_dimvars(make_tags({{0, "DIMSTYLE"}}), maps.view()), json::object());
}

TEST(ExtDimVars, ArrowBlockNames) {
    using R = std::optional<std::pair<std::string, std::uint8_t>>;
    struct Case {
        const char* name;
        R expected;
    };
    const std::vector<Case> cases = {
        {" Oblique ", R{{"_Oblique", 6}}},
        {"MyArrow", std::nullopt},
        {"_ClosedFilled", R{{"_ClosedFilled", 0}}},
        {"Closed Filled X", std::nullopt},
        {"_OPEN30", R{{"_OPEN30", 10}}},
        {"Open 30", R{{"_Open30", 10}}},
        {"filled", R{{"_ClosedFilled", 0}}},
        {"tick", R{{"_ArchTick", 7}}},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(arrow_block_name(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace quorvane::io
