#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/geom/fit_options.hpp"

namespace quorvane::geom {
namespace {

TEST(KnotParamParse, AcceptsTheWordsIgnoringBlanksAndCase) {
    struct Case {
        std::string text;
        std::optional<KnotParam> want;
    };
    const std::vector<Case> cases = {
        {"0", KnotParam::Chord},
        {"c", KnotParam::Chord},
        {" CHORD ", KnotParam::Chord},
        {"1", KnotParam::SqrtChord},
        {"s", KnotParam::SqrtChord},
        {"SQRT", KnotParam::SqrtChord},
        {"squareRoot", KnotParam::SqrtChord},
        {"square root", KnotParam::SqrtChord},
        {"  Centripetal\t\n", KnotParam::SqrtChord},
        {"2", KnotParam::Uniform},
        {"U", KnotParam::Uniform},
        {"uniform", KnotParam::Uniform},
        {"square  root", std::nullopt},
        {"chordal", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"3", std::nullopt},
        {"02", std::nullopt},
        {"uni form", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_knot_param(c.text), c.want) << '"' << c.text << '"';
    }
}

TEST(FitOptionsJson, WritesAllKeysInDeclaredOrder) {
    EXPECT_EQ(record::write_text(FitOptions{}),
              R"({"knots":"Chord","start_tangent":null,"end_tangent":null,"tolerance":0.0})");

    FitOptions o;
    o.knots = KnotParam::SqrtChord;
    o.start_tangent = Vec2{0.6, 0.8};
    o.tolerance = 0.25;
    EXPECT_EQ(record::write_text(o),
              R"({"knots":"SqrtChord","start_tangent":{"x":0.6,"y":0.8},"end_tangent":null,"tolerance":0.25})");
    // The value form orders its keys by bytes.
    EXPECT_EQ(record::to_value(o).dump(),
              R"({"end_tangent":null,"knots":"SqrtChord","start_tangent":{"x":0.6,"y":0.8},"tolerance":0.25})");
    auto back = record::read_text<FitOptions>(record::write_text(o));
    ASSERT_TRUE(back.has_value()) << back.error().message();
    EXPECT_EQ(*back, o);
}

TEST(FitOptionsJson, ReadsObjectsAndArrays) {
    struct Case {
        std::string text;
        FitOptions want;
    };
    FitOptions uniform2;
    uniform2.knots = KnotParam::Uniform;
    uniform2.tolerance = 2.0;
    FitOptions uniform;
    uniform.knots = KnotParam::Uniform;
    FitOptions tangents;
    tangents.knots = KnotParam::SqrtChord;
    tangents.end_tangent = Vec2{1.0, 0.0};
    tangents.tolerance = 0.5;

    const std::vector<Case> cases = {
        {R"({"knots":"Uniform","tolerance":2})", uniform2},
        {"{}", FitOptions{}},
        {R"({"extra":[1,2],"start_tangent":null})", FitOptions{}},
        {R"({"knots":{"Uniform":null}})", uniform},
        {R"({"knots":{"Uniform":{}}})", uniform},
        {R"({"tolerance":0.5,"end_tangent":{"x":1,"y":0},"knots":"SqrtChord"})", tangents},
        {"[]", FitOptions{}},
        {R"(["Uniform"])", uniform},
        {R"(["SqrtChord",null,{"x":1.0,"y":0.0},0.5])", tangents},
    };
    for (const Case& c : cases) {
        auto r = record::read_text<FitOptions>(c.text);
        ASSERT_TRUE(r.has_value()) << c.text << ": " << r.error().message();
        EXPECT_EQ(*r, c.want) << c.text;
    }
}

TEST(FitOptionsJson, RefusesWithTheReaderErrors) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"({"knots":"uniform"})", "unknown variant `uniform`, expected one of `Chord`, `SqrtChord`, `Uniform`"},
        {R"({"knots":{"Spline":null}})", "unknown variant `Spline`, expected one of `Chord`, `SqrtChord`, `Uniform`"},
        {R"({"knots":1})", "invalid type: integer `1`, expected string or map"},
        {R"({"knots":{}})", "invalid value: map, expected map with a single key"},
        {R"({"knots":{"Chord":null,"Uniform":null}})", "invalid value: map, expected map with a single key"},
        {R"({"tolerance":null})", "invalid type: null, expected f64"},
        {R"({"tolerance":"1"})", "invalid type: string \"1\", expected f64"},
        {R"({"tolerance":1,"tolerance":2})", "duplicate field `tolerance`"},
        {"3", "invalid type: integer `3`, expected struct FitOptions"},
        {R"(["Chord",null,null,0,1])", "invalid length 5, expected fewer elements in array"},
    };
    for (const Case& c : cases) {
        auto r = record::read_text<FitOptions>(c.text);
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error().message(), c.message) << c.text;
    }
    // A unit variant carries nothing.
    EXPECT_FALSE(record::read_text<FitOptions>(R"({"knots":{"Chord":1}})").has_value());
}

TEST(FitOptionsJson, FiniteCheckSeesTangentsAndTolerance) {
    FitOptions o;
    EXPECT_TRUE(finite::Check{}.visit(o));
    o.end_tangent = Vec2{std::numeric_limits<double>::infinity(), 0.0};
    EXPECT_FALSE(finite::Check{}.visit(o));
    o.end_tangent.reset();
    o.tolerance = std::nan("");
    EXPECT_FALSE(finite::Check{}.visit(o));
}

}  // namespace
}  // namespace quorvane::geom
