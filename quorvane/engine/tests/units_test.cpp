#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/store/header.hpp"
#include "quorvane/engine/units.hpp"

namespace quorvane::engine {
namespace {

constexpr double DEG = PI / 180.0;

TEST(Units, ParseDistance) {
    const struct {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"12", 12.0},           {"1'", 12.0},          {"1'6", 18.0},         {"1'-6\"", 18.0},
        {"1'6-1/2", {}},        {"1'6 1/2", 18.5},     {"1'6 1/2\"", 18.5},   {"3/4\"", 0.75},
        {"-2'3", -27.0},        {"5''", {}},           {"--3", {}},           {"-3", -3.0},
        {"1e400", {}},          {"1e5", 1e5},          {"", {}},              {"  ", {}},
        {"\"", {}},             {"1/0", {}},           {"2 1/2", 2.5},        {"2 -1/2", {}},
        {"1 2 3", {}},          {"2.5 1/2", {}},       {" - 1'", -12.0},      {"inf'", {}},
        {"nan", {}},            {"x'6", {}},           {"1' 6 \"", 18.0},
    };
    for (const auto& c : cases) EXPECT_EQ(units::parse_distance(c.text), c.want) << c.text;
}

TEST(Units, FixedRoundsHalfAwayOnDecimalDigits) {
    const struct {
        int decimals;
        double value;
        const char* want;
    } cases[] = {
        {2, 2.675, "2.68"},   {2, 99.995, "100.00"}, {2, -0.004, "0.00"},  {2, -1.005, "-1.01"},
        {0, 1234.5, "1235"},  {0, 9.5, "10"},        {2, 0.005, "0.01"},   {2, 0.0004, "0.00"},
        {3, 0.0, "0.000"},    {0, -0.4, "0"},        {4, 1e20, "100000000000000000000.0000"},
        {2, INFINITY, "inf"}, {2, -INFINITY, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(units::fixed(c.decimals, c.value), c.want) << c.value;
}

TEST(Units, FormatDistanceInEveryStyle) {
    const struct {
        double value;
        std::int64_t style, precision;
        const char* want;
    } cases[] = {
        {1234.5, units::SCIENTIFIC, 4, "1.2345E+03"},
        {0.0, units::SCIENTIFIC, 4, "0.0000E+00"},
        {9.99996, units::SCIENTIFIC, 4, "1.0000E+01"},
        {-0.00125, units::SCIENTIFIC, 2, "-1.25E-03"},
        {18.5, units::ENGINEERING, 2, "1'-6.50\""},
        {-30.0, units::ENGINEERING, 0, "-2'-6\""},
        {18.5, units::ARCHITECTURAL, 4, "1'-6 1/2\""},
        {12.0, units::ARCHITECTURAL, 4, "1'-0\""},
        {18.5, units::ARCHITECTURAL, 0, "1'-7\""},
        {6.5, units::FRACTIONAL, 3, "6 1/2"},
        {0.25, units::FRACTIONAL, 3, "0 1/4"},
        {2.675, units::DECIMAL, 2, "2.68"},
        {2.5, 99, 20, "2.50000000"},  // unknown style is decimal; precision clamped to 8
        {NAN, units::DECIMAL, 2, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units::format_distance(c.value, c.style, c.precision), c.want) << c.value << " " << c.style;
    // Counts past the integer range fall back to plain decimals rather than wrapping.
    EXPECT_EQ(units::format_distance(1e300, units::FRACTIONAL, 2).substr(0, 4), "1000");
}

TEST(Units, FormatAngleInEveryStyle) {
    const struct {
        double degrees;
        std::int64_t style, precision;
        const char* want;
    } cases[] = {
        {359.999, units::DEGREES, 2, "0.00"},
        {359.6, units::DEGREES, 0, "0"},
        {359.4, units::DEGREES, 0, "359"},
        {-90.0, units::DEGREES, 1, "270.0"},
        {399.96 * 0.9, units::GRADS, 1, "0.0g"},
        {90.0, units::GRADS, 0, "100g"},
        {10.999, units::DMS, 2, "11d0'"},
        {45.5, units::DMS, 0, "46d"},
        {45.5 + 15.0 / 3600, units::DMS, 4, "45d30'15\""},
        {45.5 + 15.25 / 3600, units::DMS, 6, "45d30'15.25\""},
        {45.0, units::SURVEYOR, 4, "N 45d0'0\" E"},
        {90.0, units::SURVEYOR, 2, "N"},
        {90.0, units::SURVEYOR, 0, "N 0d E"},
        {180.0, units::SURVEYOR, 2, "W"},
        {200.0, units::SURVEYOR, 0, "S 70d W"},
        {300.0, units::SURVEYOR, 0, "S 30d E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units::format_angle(c.degrees * DEG, c.style, c.precision), c.want) << c.degrees;
    EXPECT_EQ(units::format_angle(TAU - 1e-9, units::RADIANS, 2), "0.00r");
    EXPECT_EQ(units::format_angle(1.5, units::RADIANS, 3), "1.500r");
    EXPECT_EQ(units::format_angle(NAN, units::DEGREES, 0), "0");
}

TEST(Units, ParseAngles) {
    const struct {
        const char* text;
        std::int64_t style;
        std::optional<double> degrees;
        bool absolute = false;
    } cases[] = {
        {"100g", units::DEGREES, 90.0},  {"100", units::GRADS, 90.0},     {"45", units::DEGREES, 45.0},
        {"45d30'", units::DEGREES, 45.5}, {"n", units::RADIANS, 90.0, true}, {"W", units::DEGREES, 180.0, true},
        {"N45dE", units::DEGREES, 45.0, true}, {"s30dw", units::DEGREES, 240.0, true},
        {"n95de", units::DEGREES, {}},   {"inf", units::DEGREES, {}},     {"", units::DEGREES, {}},
        {"45d61'", units::DEGREES, {}},  {"xg", units::DEGREES, {}},
    };
    for (const auto& c : cases) {
        const auto got = units::parse_units(c.text, c.style);
        ASSERT_EQ(got.has_value(), c.degrees.has_value()) << c.text;
        if (!got) continue;
        EXPECT_NEAR(got->radians, *c.degrees * DEG, 1e-12) << c.text;
        EXPECT_EQ(got->absolute, c.absolute) << c.text;
    }
    EXPECT_EQ(units::parse_units("1.5r", units::DEGREES), (units::ParsedAngle{1.5, false}));
    for (const char* dms : {"45", "45d", "45d30", "45d30'", "45d30'15", "45d30'15\""})
        EXPECT_TRUE(units::parse_dms(dms)) << dms;
    EXPECT_EQ(units::parse_dms("-10d30'"), -10.5);
}

TEST(Units, DirectionsFollowBaseDirectionAndBypass) {
    doc::Header h;
    h.set("ANGBASE", doc::HVal::real(90.0 * DEG));
    const AngleSettings s = AngleSettings::from_header(h);
    EXPECT_NEAR(*s.direction("0"), 90.0 * DEG, 1e-12);
    EXPECT_NEAR(*s.direction("<<0"), 0.0, 1e-12);
    EXPECT_NEAR(*s.direction("<<<0"), 0.0, 1e-12);
    EXPECT_FALSE(s.direction("<<n"));  // compass letters are not a bypass angle

    AngleSettings cw{units::DEGREES, 0.0, 10.0 * DEG, true};
    EXPECT_NEAR(*cw.direction("30"), -20.0 * DEG, 1e-12);
    EXPECT_NEAR(*cw.direction("<<<30"), 40.0 * DEG, 1e-12);
}

TEST(Units, SettingsFromHeaderReadLoosely) {
    doc::Header h;
    h.set("AUNITS", doc::HVal::real(2.6));
    h.set_str("ANGBASE", " 0.5 ");
    h.set_str("ANGDIR", "1");
    EXPECT_EQ(AngleSettings::from_header(h), (AngleSettings{3, 0.5, 0.0, true}));
    h.set("ANGBASE", doc::HVal::real(INFINITY));
    h.set("AUNITS", doc::HVal::point({1, 2, 3}));
    EXPECT_EQ(AngleSettings::from_header(h), (AngleSettings{0, 0.0, 0.0, true}));
    EXPECT_EQ(AngleSettings::from_header(doc::Header{}), AngleSettings{});
}

}  // namespace
}  // namespace quorvane::engine
