#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"

#include "quorvane/doc/library/library_units.hpp"
#include "quorvane/doc/store/header.hpp"

using quorvane::doc::Header;
using quorvane::doc::HVal;
using quorvane::doc::SavedView;
using quorvane::geom::Vec3;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(HeaderNames, NormalisedOnEveryAccess) {
    Header h = Header::common();
    for (const char* name : {"$ltscale", "$$LTSCALE", "LtScale", "LTSCALE"}) {
        ASSERT_NE(h.get(name), nullptr) << name;
        EXPECT_EQ(*h.get(name), HVal::real(1.0));
    }
    EXPECT_EQ(h.get(" LTSCALE"), nullptr);
    EXPECT_EQ(h.get("LTSCALE "), nullptr);

    const auto before = h.size();
    h.set_str("$clayer", "A");
    EXPECT_EQ(h.size(), before);
    EXPECT_EQ(*h.get("CLAYER"), HVal::str("A"));
    EXPECT_EQ(h.vars.count("CLAYER"), 1u);

    // Only ASCII letters are folded; "$" alone is an ordinary (empty) key.
    h.set("$\xC3\xA9x", HVal::integer(1));
    EXPECT_TRUE(h.vars.contains("\xC3\xA9X"));
    h.set("$", HVal::integer(2));
    EXPECT_EQ(*h.get("$$"), HVal::integer(2));
    EXPECT_TRUE(h.vars.contains(""));
}

TEST(HValRead, AsF64) {
    struct Case {
        HVal v;
        std::optional<double> want;
    };
    const std::vector<Case> cases = {
        {HVal::integer(3), 3.0},          {HVal::real(INF), INF},
        {HVal::str(" 2.5\t"), 2.5},       {HVal::str("inf"), INF},
        {HVal::str("-Infinity"), -INF},   {HVal::str(".5"), 0.5},
        {HVal::str("5."), 5.0},           {HVal::str("+1e3"), 1000.0},
        {HVal::str("1E-2"), 0.01},        {HVal::str("1e400"), INF},
        {HVal::str("-1e400"), -INF},      {HVal::str("1e-400"), 0.0},
        {HVal::str("abc"), std::nullopt}, {HVal::str(""), std::nullopt},
        {HVal::str("."), std::nullopt},   {HVal::str("1e"), std::nullopt},
        {HVal::str("0x10"), std::nullopt}, {HVal::str("1,5"), std::nullopt},
        {HVal::str("nan(1)"), std::nullopt}, {HVal::str("+-1"), std::nullopt},
        {HVal::point({1, 2, 3}), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.as_f64(), c.want) << quorvane::record::write_text(c.v);
    }
    EXPECT_TRUE(std::isnan(*HVal::real(NaN).as_f64()));
    EXPECT_TRUE(std::isnan(*HVal::str("NaN").as_f64()));
}

TEST(HValRead, AsI64) {
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
    struct Case {
        HVal v;
        std::optional<std::int64_t> want;
    };
    const std::vector<Case> cases = {
        {HVal::integer(-7), -7},          {HVal::real(2.5), 3},
        {HVal::real(-2.5), -3},           {HVal::real(2.4), 2},
        {HVal::real(1e30), MAX},          {HVal::real(-1e30), MIN},
        {HVal::real(NaN), std::nullopt},  {HVal::real(INF), std::nullopt},
        {HVal::str("+12"), 12},           {HVal::str(" -12 "), -12},
        {HVal::str("9223372036854775807"), MAX},
        {HVal::str("9223372036854775808"), std::nullopt},
        {HVal::str("12.0"), std::nullopt}, {HVal::str("1e3"), std::nullopt},
        {HVal::str("-"), std::nullopt},   {HVal::str("+-1"), std::nullopt},
        {HVal::str(""), std::nullopt},    {HVal::point({}), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.as_i64(), c.want) << quorvane::record::write_text(c.v);
    }
}

TEST(HeaderRead, DefaultsForMissingWrongKindOrNonFinite) {
    Header h;
    h.set_str("S", " 2.5 ");
    h.set_str("BAD", "abc");
    h.set("P", HVal::point({1, 2, 0}));
    h.set("INF", HVal::real(INF));
    h.set("NAN", HVal::real(NaN));
    h.set_str("TINF", "inf");
    h.set("I", HVal::integer(3));

    EXPECT_EQ(h.f64("S", -1.0), 2.5);
    EXPECT_EQ(h.f64("I", -1.0), 3.0);
    for (const char* name : {"BAD", "P", "INF", "NAN", "TINF", "MISSING"}) {
        EXPECT_EQ(h.f64(name, -1.0), -1.0) << name;
    }
    EXPECT_EQ(h.i64("I", -1), 3);
    EXPECT_EQ(h.i64("S", -1), -1);
    EXPECT_EQ(h.str("I", "dflt"), "dflt");
    EXPECT_EQ(h.str("BAD", "dflt"), "abc");
    EXPECT_EQ(h.str("MISSING", "dflt"), "dflt");
}

// Every reader of a whole-number variable goes through one rule: a real is
// rounded, so MEASUREMENT 1.0 is metric, and a text must hold a whole number.
TEST(HeaderRead, WholeNumbersFollowOneRule) {
    const struct {
        HVal v;
        std::optional<std::int64_t> want;
        bool metric;
    } cases[] = {
        {HVal::integer(1), 1, true}, {HVal::real(1.0), 1, true},    {HVal::real(0.5), 1, true},
        {HVal::real(0.4), 0, false}, {HVal::str(" 1 "), 1, true},   {HVal::str("1.0"), std::nullopt, false},
        {HVal::real(NaN), std::nullopt, false}, {HVal::point({1, 0, 0}), std::nullopt, false},
    };
    for (const auto& c : cases) {
        Header h;
        h.set("$MEASUREMENT", c.v);
        EXPECT_EQ(h.integer("measurement"), c.want) << quorvane::record::write_text(c.v);
        EXPECT_EQ(h.i64("MEASUREMENT", -9), c.want.value_or(-9));
        EXPECT_EQ(h.is_metric(), c.metric);
        EXPECT_EQ(quorvane::doc::library::is_metric(h), c.metric);
    }
    EXPECT_EQ(Header{}.integer("MEASUREMENT"), std::nullopt);
    EXPECT_FALSE(Header{}.is_metric());
}

TEST(HeaderRead, SavedView) {
    struct Case {
        std::optional<HVal> ctr, size;
        std::optional<SavedView> want;
    };
    const HVal c = HVal::point({10, 20, 5});
    const std::vector<Case> cases = {
        {c, HVal::real(50.0), SavedView{10, 20, 50}},
        {c, HVal::str("100"), SavedView{10, 20, 100}},
        {c, HVal::integer(7), SavedView{10, 20, 7}},
        {c, HVal::real(0.0), std::nullopt},
        {c, HVal::real(1e-9), std::nullopt},
        {c, HVal::real(INF), std::nullopt},
        {c, HVal::str("big"), std::nullopt},
        {c, HVal::point({1, 1, 1}), std::nullopt},
        {c, std::nullopt, std::nullopt},
        {HVal::str("10,20"), HVal::real(50.0), std::nullopt},
        {HVal::point({NaN, 0, 0}), HVal::real(50.0), std::nullopt},
        {std::nullopt, HVal::real(50.0), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Header h;
        if (cases[i].ctr) h.set("VIEWCTR", *cases[i].ctr);
        if (cases[i].size) h.set("$VIEWSIZE", *cases[i].size);
        EXPECT_EQ(h.saved_view(), cases[i].want) << "case " << i;
    }
}

TEST(HeaderDefaults, CommonMetricImperial) {
    const Header common = Header::common();
    const Header metric = Header::metric();
    const Header imperial = Header::imperial();
    EXPECT_EQ(common.size(), 33u);
    EXPECT_EQ(metric.size(), 40u);
    EXPECT_EQ(imperial.size(), 42u);
    for (const auto& [name, value] : common.vars) {
        EXPECT_EQ(*metric.get(name), value) << name;
        EXPECT_EQ(*imperial.get(name), value) << name;
    }
    EXPECT_EQ(*metric.get("LIMMAX"), HVal::point({420, 297, 0}));
    EXPECT_EQ(*imperial.get("LIMMAX"), HVal::point({12, 9, 0}));
    EXPECT_EQ(*imperial.get("CHAMFERA"), HVal::real(0.0));
    EXPECT_EQ(metric.get("CHAMFERA"), nullptr);
    EXPECT_EQ(*metric.get("MEASUREMENT"), HVal::integer(1));
    EXPECT_EQ(*imperial.get("INSUNITS"), HVal::integer(1));
    EXPECT_EQ(*imperial.get("TEXTSIZE"), HVal::real(0.2));
    EXPECT_EQ(*common.get("CECOLOR"), HVal::integer(256));
    EXPECT_EQ(*common.get("CELWEIGHT"), HVal::integer(-1));
    EXPECT_EQ(*common.get("SNAPUNIT"), HVal::point({0.5, 0.5, 0}));
    EXPECT_EQ(common.str("ACADVER", ""), "AC1032");
    EXPECT_EQ(common.str("CANNOSCALE", ""), "1:1");
}

TEST(HValJson, UntaggedByVariant) {
    namespace record = quorvane::record;
    struct Case {
        HVal v;
        std::string text;
    };
    const std::vector<Case> cases = {
        {HVal::real(NaN), "null"},   {HVal::real(INF), "null"},        {HVal::integer(-1), "-1"},
        {HVal::real(2.0), "2.0"},    {HVal::str("A\"B"), R"("A\"B")"}, {HVal::point({1, 2, 3}), R"({"x":1.0,"y":2.0,"z":3.0})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record::write_text(c.v), c.text);
        EXPECT_EQ(quorvane::json::write(record::to_value(c.v)), c.text);
    }
    EXPECT_TRUE(record::to_value(HVal::integer(-1)).is_number_integer());
    EXPECT_TRUE(record::to_value(HVal::real(2.0)).is_number_float());
    quorvane::finite::Check check;
    EXPECT_FALSE(check.visit(HVal::point({1, NaN, 3})));
}

}  // namespace
