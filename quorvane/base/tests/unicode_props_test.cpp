#include "quorvane/base/json_pretty.hpp"
#include "quorvane/base/unicode_props.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvane {
namespace {

TEST(UnicodeProps, LettersAndDigitsOfEveryScript) {
    struct Case {
        char32_t c;
        bool alphabetic;
        bool numeric;
    };
    const Case cases[] = {
        {U'a', true, false},       {U'7', false, true},        {U'_', false, false},
        {U'.', false, false},      {U'\u00E9', true, false},   {U'\u0E01', true, false},  // Thai ko kai
        {U'\u0E34', true, false},  {U'\u0E51', false, true},   {U'\u00BD', false, true},  // vowel sign, Thai one, 1/2
        {U'\u2163', true, true},   {U'\u4E2D', true, false},   {U'\u2212', false, false},
        {U'\U0001F600', false, false}, {U' ', false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_alphabetic(c.c), c.alphabetic) << std::hex << static_cast<unsigned>(c.c);
        EXPECT_EQ(is_numeric(c.c), c.numeric) << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(UnicodeProps, FullLowerCasing) {
    EXPECT_EQ(to_lower_full("Normal ÄÖÜ ΣΑΣ Ж"), "normal äöü σασ ж");
    EXPECT_EQ(to_lower_full("\u0130"), "i\u0307");
    EXPECT_EQ(to_lower_full("A\xFF" "B"), "a\xFF" "b");  // a stray byte stays as it is
}

TEST(JsonPretty, IndentsEveryMemberOnItsOwnLine) {
    auto v = nlohmann::json::parse(R"({"b":[1,2.5,"\u00e9\"x"],"a":{},"c":[],"d":{"e":null}})");
    EXPECT_EQ(json::write_pretty(v),
              "{\n  \"a\": {},\n  \"b\": [\n    1,\n    2.5,\n    \"\u00e9\\\"x\"\n  ],\n  \"c\": [],\n"
              "  \"d\": {\n    \"e\": null\n  }\n}");
    EXPECT_EQ(json::write_pretty(nlohmann::json(210.0)), "210.0");
}

}  // namespace
}  // namespace quorvane
