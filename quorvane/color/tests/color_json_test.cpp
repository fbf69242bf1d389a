#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/color/color.hpp"

namespace record = quorvane::record;
using quorvane::color::Color;
using quorvane::color::Rgb;

namespace {

TEST(ColorJson, WriterPutsKindFirstAndValueOnlyWhenItHasOne) {
    struct Case {
        Color color;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Color::by_layer(), R"({"kind":"byLayer"})"},
        {Color::by_block(), R"({"kind":"byBlock"})"},
        {Color::index(0), R"({"kind":"index","value":0})"},
        {Color::index(255), R"({"kind":"index","value":255})"},
        {Color::true_color(1, 2, 3), R"({"kind":"true","value":[1,2,3]})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record::write_text(c.color), c.text);
        EXPECT_EQ(quorvane::json::write(record::to_value(c.color)), c.text);
        EXPECT_EQ(record::read_text<Color>(c.text), c.color) << c.text;
    }
    EXPECT_EQ(record::write_text(Rgb{255, 128, 0}), "[255,128,0]");
    EXPECT_EQ(record::read_text<Rgb>("[255,128,0]"), (Rgb{255, 128, 0}));
}

TEST(ColorJson, ReaderAcceptsEveryShape) {
    struct Case {
        std::string text;
        Color want;
    };
    const std::vector<Case> cases = {
        {R"({"kind":"byLayer"})", Color::by_layer()},
        {R"({"kind":"byLayer","value":null})", Color::by_layer()},
        {R"({"value":null,"kind":"byBlock"})", Color::by_block()},
        {R"({"value":[1,2,3],"kind":"true"})", Color::true_color(1, 2, 3)},
        {R"({"x":1,"kind":"index","y":[],"value":5,"z":{}})", Color::index(5)},
        {R"({"kind":{"index":null},"value":5})", Color::index(5)},
        {R"({"kind":{"byLayer":null}})", Color::by_layer()},
        {R"(["index",5])", Color::index(5)},
        {R"(["byBlock",null])", Color::by_block()},
        {R"(["true",[0,0,255]])", Color::true_color(0, 0, 255)},
        {R"({"kind":"index","value":0})", Color::index(0)},
    };
    for (const auto& c : cases) EXPECT_EQ(record::read_text<Color>(c.text), c.want) << c.text;
}

TEST(ColorJson, ReaderRefusals) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"("red")", "invalid type: string \"red\", expected adjacently tagged enum Color"},
        {"7", "invalid type: integer `7`, expected adjacently tagged enum Color"},
        {"null", "invalid type: null, expected adjacently tagged enum Color"},
        {R"({"value":5})", "missing field `kind`"},
        {R"({"kind":"index"})", "missing field `value`"},
        {R"({"kind":"true"})", "missing field `value`"},
        {R"({"kind":"index","kind":"index","value":1})", "duplicate field `kind`"},
        {R"({"kind":"index","value":1,"value":2})", "duplicate field `value`"},
        {R"({"kind":"Index","value":1})",
         "unknown variant `Index`, expected one of `byLayer`, `byBlock`, `index`, `true`"},
        {R"({"kind":5})", "invalid type: integer `5`, expected string or map"},
        {R"({"kind":true,"value":[1,2,3]})", "invalid type: boolean `true`, expected string or map"},
        {R"({"kind":{},"value":5})", "invalid value: map, expected map with a single key"},
        {R"({"kind":{"index":null,"true":null},"value":5})", "invalid value: map, expected map with a single key"},
        {R"({"kind":"byLayer","value":0})", "invalid type: integer `0`, expected unit"},
        {R"(["byLayer"])", "invalid length 1, expected adjacently tagged enum Color"},
        {R"([])", "invalid length 0, expected adjacently tagged enum Color"},
        {R"(["index",5,6])", "invalid length 3, expected fewer elements in array"},
        {R"({"kind":"index","value":256})", "invalid value: integer `256`, expected u8"},
        {R"({"kind":"index","value":-1})", "invalid value: integer `-1`, expected u8"},
        {R"({"kind":"index","value":5.0})", "invalid type: floating point `5.0`, expected u8"},
        {R"({"kind":"true","value":[1,2]})", "invalid length 2, expected tuple struct Rgb with 3 elements"},
        {R"({"kind":"true","value":[1,2,3,4]})", "invalid length 4, expected fewer elements in array"},
        {R"({"kind":"true","value":"#010203"})", "invalid type: string \"#010203\", expected tuple struct Rgb"},
        {R"({"kind":"true","value":[1,2,300]})", "invalid value: integer `300`, expected u8"},
    };
    for (const auto& c : cases) {
        auto r = record::read_text<Color>(c.text);
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error().message(), c.error) << c.text;
    }
}

}  // namespace
