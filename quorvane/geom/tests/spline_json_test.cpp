#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

Spline sample() {
    Spline s = Spline::from_control({{0, 0}, {1, 2}, {3, 1}}, 2);
    s.weights = {1, 0.5, 1};
    s.fit = {{0, 0}, {3, 1}};
    s.closed = true;
    s.fit_opts.knots = KnotParam::SqrtChord;
    s.fit_opts.start_tangent = Vec2{1, 0};
    s.fit_opts.tolerance = 0.25;
    return s;
}

TEST(SplineJson, WritesAllSevenKeysInOrder) {
    const std::string text = record::write_text(Spline::from_control({{0, 0}, {1, 1}}, 1));
    EXPECT_EQ(text,
              R"({"degree":1,"knots":[0.0,0.0,1.0,1.0],"control":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],)"
              R"("weights":[],"fit":[],"closed":false,)"
              R"("fit_opts":{"knots":"Chord","start_tangent":null,"end_tangent":null,"tolerance":0.0}})");
}

TEST(SplineJson, RoundTrip) {
    const Spline s = sample();
    const auto back = record::read_text<Spline>(record::write_text(s));
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, s);
    const auto from_value = record::read<Spline>(record::to_value(s));
    ASSERT_TRUE(from_value);
    EXPECT_EQ(*from_value, s);
}

TEST(SplineJson, ReadsDefaultsAndRefusals) {
    const auto minimal =
        record::read_text<Spline>(R"({"control":[{"x":0,"y":0},{"x":1,"y":0}],"knots":[0,0,1,1],"degree":1,"extra":7})");
    ASSERT_TRUE(minimal) << minimal.error().message();
    EXPECT_TRUE(minimal->weights.empty() && minimal->fit.empty() && !minimal->closed);
    EXPECT_EQ(minimal->fit_opts, FitOptions{});
    EXPECT_NE(record::write_text(*minimal).find(R"("weights":[],"fit":[],"closed":false,"fit_opts")"),
              std::string::npos);

    struct Case {
        const char* text;
        const char* error;
    };
    const std::vector<Case> refused = {
        {R"({"degree":1,"control":[]})", "missing field `knots`"},
        {R"({"knots":[],"control":[]})", "missing field `degree`"},
        {R"({"degree":1,"knots":[],"control":[],"degree":2})", "duplicate field `degree`"},
        {R"([1,[0,1]])", "invalid length 2, expected struct Spline with 7 elements"},
    };
    for (const Case& c : refused) {
        const auto r = record::read_text<Spline>(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().message(), c.error) << c.text;
    }
    EXPECT_FALSE(record::read_text<Spline>(R"([1,[],[],[],[],false,{},8])"));
    EXPECT_FALSE(record::read_text<Spline>(R"({"degree":-1,"knots":[],"control":[]})"));
    EXPECT_FALSE(record::read_text<Spline>(R"({"degree":1.0,"knots":[],"control":[]})"));
}

TEST(SplineJson, ArrayFormAndInvalidSplinesReadUnchanged) {
    const auto r = record::read_text<Spline>(R"([3,[0,1],[{"x":1,"y":2}]])");
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->degree, 3u);
    EXPECT_EQ(r->knots, (std::vector<double>{0, 1}));
    EXPECT_FALSE(r->is_valid());
    EXPECT_EQ(r->fit_opts, FitOptions{});
}

TEST(SplineJson, FiniteCheckVisitsEveryNumber) {
    EXPECT_TRUE(finite::Check{}.visit(sample()));
    using Edit = void (*)(Spline&);
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"knot", [](Spline& s) { s.knots[2] = NaN; }},
        {"control", [](Spline& s) { s.control[1].y = INF; }},
        {"weight", [](Spline& s) { s.weights[1] = NaN; }},
        {"fit point", [](Spline& s) { s.fit[0].x = -INF; }},
        {"start tangent", [](Spline& s) { s.fit_opts.start_tangent = Vec2{NaN, 0}; }},
        {"end tangent", [](Spline& s) { s.fit_opts.end_tangent = Vec2{0, INF}; }},
        {"tolerance", [](Spline& s) { s.fit_opts.tolerance = NaN; }},
    };
    for (const auto& [name, edit] : edits) {
        Spline s = sample();
        edit(s);
        EXPECT_FALSE(finite::Check{}.visit(s)) << name;
    }
}

}  // namespace
}  // namespace quorvane::geom
