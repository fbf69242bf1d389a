#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// The same input read from text, from a parsed value, and as content taken in
// whole by an enclosing reader. An empty `want` means refused, with that error.
TEST(ColorJson, ThreeReadingSettings) {
    struct Outcome {
        std::optional<Color> want;
        std::string error;  // when refused
    };
    struct Case {
        std::string text;
        Outcome text_or_value;  // the first two settings agree
        Outcome content;
    };
    const std::string not_by_number = "expected variant identifier";
    const std::vector<Case> cases = {
        {R"([2,7])", {std::nullopt, "invalid type: integer `2`, " + not_by_number}, {Color::index(7), ""}},
        {R"([0,null])", {std::nullopt, "invalid type: integer `0`, " + not_by_number}, {Color::by_layer(), ""}},
        {R"([1,null])", {std::nullopt, "invalid type: integer `1`, " + not_by_number}, {Color::by_block(), ""}},
        {R"([3,[0,0,255]])", {std::nullopt, "invalid type: integer `3`, " + not_by_number},
         {Color::true_color(0, 0, 255), ""}},
        {R"([4,7])", {std::nullopt, "invalid type: integer `4`, " + not_by_number},
         {std::nullopt, "invalid value: integer `4`, expected variant index 0 <= i < 4"}},
        {R"([0,5])", {std::nullopt, "invalid type: integer `0`, " + not_by_number},
         {std::nullopt, "invalid type: integer `5`, expected unit"}},
        {R"([-1,7])", {std::nullopt, "invalid type: integer `-1`, " + not_by_number},
         {std::nullopt, "invalid type: integer `-1`, " + not_by_number}},
        {R"([2.0,7])", {std::nullopt, "invalid type: floating point `2.0`, " + not_by_number},
         {std::nullopt, "invalid type: floating point `2.0`, " + not_by_number}},
        {R"([2])", {std::nullopt, "invalid length 1, expected adjacently tagged enum Color"},
         {std::nullopt, "invalid length 1, expected adjacently tagged enum Color"}},
        // Only the pair form takes a number; the single-key object is never taken there.
        {R"({"kind":2,"value":7})", {std::nullopt, "invalid type: integer `2`, expected string or map"},
         {std::nullopt, "invalid type: integer `2`, expected string or map"}},
        {R"([{"index":null},7])", {std::nullopt, "invalid type: map, " + not_by_number},
         {std::nullopt, "invalid type: map, " + not_by_number}},
        {R"(["index",7])", {Color::index(7), ""}, {Color::index(7), ""}},
        {R"({"kind":{"true":null},"value":[9,9,9]})", {Color::true_color(9, 9, 9), ""},
         {Color::true_color(9, 9, 9), ""}},
        {R"({"color":5,"kind":"byBlock"})", {Color::by_block(), ""}, {Color::by_block(), ""}},
    };
    auto check = [](const std::expected<Color, record::Error>& got, const Outcome& want, const std::string& what) {
        if (want.want) {
            EXPECT_EQ(got, *want.want) << what;
        } else {
            ASSERT_FALSE(got.has_value()) << what;
            EXPECT_EQ(got.error().message(), want.error) << what;
        }
    };
    for (const auto& c : cases) {
        const nlohmann::json value = nlohmann::json::parse(c.text);
        check(record::read_text<Color>(c.text), c.text_or_value, "text " + c.text);
        check(record::read<Color>(value), c.text_or_value, "value " + c.text);
        {
            const quorvane::color::ContentReading outer;
            const quorvane::color::ContentReading inner;
            check(record::read<Color>(value), c.content, "content " + c.text);
        }
        // Nested scopes unwind fully; the setting does not leak past them.
        EXPECT_FALSE(quorvane::color::ContentReading::active());
    }
    // A value built in memory holds a signed integer, and reads the same.
    const quorvane::color::ContentReading content;
    EXPECT_EQ(record::read<Color>(nlohmann::json::array({2, 7})), Color::index(7));
}

}  // namespace
