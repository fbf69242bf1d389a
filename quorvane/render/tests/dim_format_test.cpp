#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "quorvane/render/dim_format.hpp"

namespace quorvane::render::units {
namespace {

TEST(DimFormat, DecimalLengths) {
    struct Case {
        double value;
        double round;
        std::uint8_t decimals;
        std::uint8_t bits;
        std::string separator;
        std::string text;
    };
    const std::vector<Case> cases{
        {12.5, 0, 4, 0, ".", "12.5000"},
        {12.5, 0, 4, 8, ".", "12.5"},
        {0.5, 0, 3, 12, ".", ".5"},
        {0.5, 0, 3, 4, ".", ".500"},
        {-0.5, 0, 1, 4, ".", "-.5"},
        {1234.5, 0, 2, 0, ",", "1234,50"},
        {1234.5, 0, 2, 0, "", "1234.50"},
        {1234.5, 0, 2, 0, " mm ", "1234 mm 50"},
        {-0.001, 0, 2, 0, ".", "0.00"},
        {0.001, 0, 2, 8, ".", "0"},
        {0.125, 0, 2, 0, ".", "0.12"},  // ties go to even
        {2.5, 0, 0, 0, ".", "2"},
        {3.5, 0, 0, 0, ".", "4"},
        {1.13, 0.25, 2, 0, ".", "1.25"},
        {12.5, 5, 1, 0, ".", "15.0"},
        {12.5, -5, 1, 0, ".", "12.5"},  // a negative round-off step is ignored
        {std::nan(""), 0, 2, 0, ".", "0.00"},
        {INFINITY, 0, 2, 0, ".", "0.00"},
        {12.5, 0, 20, 0, ".", "12.50000000"},
        {1e20, 0, 2, 0, ".", "100000000000000000000.00"},
    };
    for (const Case& c : cases) {
        LinearFormat f;
        f.unit = DECIMAL;
        f.round = c.round;
        f.decimals = c.decimals;
        f.zero_suppression = c.bits;
        f.separator = c.separator;
        const Texts t = format_linear(f, c.value);
        EXPECT_EQ(t.plain, c.text) << c.value;
        EXPECT_EQ(t.mtext, c.text) << c.value;
    }
    // Codes 0, 6 (the desktop's own setting) and anything unknown format as decimal.
    for (const std::uint8_t unit : {0, 6, 200}) {
        LinearFormat f;
        f.unit = unit;
        f.decimals = 2;
        EXPECT_EQ(format_linear(f, 1234.5).plain, "1234.50") << int(unit);
    }
}

TEST(DimFormat, ScientificEngineeringArchitecturalAndFractional) {
    struct Case {
        std::uint8_t unit;
        double value;
        std::uint8_t decimals;
        std::uint8_t bits;
        std::uint8_t fraction;
        std::string plain;
        std::string mtext;  // empty: the same as plain
    };
    const std::vector<Case> cases{
        {SCIENTIFIC, 1234.5, 2, 0, 0, "1.23E+03", ""},
        {SCIENTIFIC, 0.00123, 2, 0, 0, "1.23E-03", ""},
        {SCIENTIFIC, 9.999, 2, 0, 0, "1.00E+01", ""},
        {SCIENTIFIC, 1000, 2, 8, 0, "1E+03", ""},
        {SCIENTIFIC, 0.5, 2, 4, 0, "5.00E-01", ""},  // only the trailing-zero bit applies
        {SCIENTIFIC, 0, 2, 0, 0, "0.00E+00", ""},
        {SCIENTIFIC, -1234.5, 2, 0, 0, "-1.23E+03", ""},
        {SCIENTIFIC, 1.5e-320, 1, 0, 0, "1.5E-320", ""},
        {SCIENTIFIC, 1e200, 1, 0, 0, "1.0E+200", ""},
        {ENGINEERING, 150.25, 2, 0, 0, "12'-6.25\"", ""},
        {ENGINEERING, 144, 2, 0, 0, "12'", ""},
        {ENGINEERING, 144, 2, 1, 0, "12'-0.00\"", ""},
        {ENGINEERING, 6, 2, 2, 0, "0'-6.00\"", ""},
        {ENGINEERING, 6.5, 2, 3 | 8, 0, "6.5\"", ""},
        {ENGINEERING, 0, 2, 0, 0, "0.00\"", ""},
        {ENGINEERING, -18, 2, 0, 0, "-1'-6.00\"", ""},
        {ENGINEERING, 1e20, 2, 0, 0, "8333333333333333333'-4.00\"", ""},
        {ARCHITECTURAL, 14.5, 4, 0, 0, "1'-2 1/2\"", "1'-2\\S1/2;\""},
        {ARCHITECTURAL, 14.5, 4, 0, 1, "1'-2 1/2\"", "1'-2\\S1#2;\""},
        {ARCHITECTURAL, 14.5, 4, 0, 2, "1'-2 1/2\"", ""},
        {ARCHITECTURAL, 12, 4, 0, 0, "1'", ""},
        {ARCHITECTURAL, 12, 4, 1, 0, "1'-0\"", ""},
        {ARCHITECTURAL, 6.0625, 4, 3, 0, "6 1/16\"", "6\\S1/16;\""},
        {ARCHITECTURAL, 0.25, 4, 0, 0, "1/4\"", "\\S1/4;\""},
        {ARCHITECTURAL, 0, 4, 0, 0, "0\"", ""},
        {ARCHITECTURAL, 0.1, 2, 0, 0, "0\"", ""},
        {ARCHITECTURAL, -0.1, 2, 0, 0, "0\"", ""},  // rounds to zero: no sign
        {ARCHITECTURAL, -18.25, 4, 0, 0, "-1'-6 1/4\"", "-1'-6\\S1/4;\""},
        // Past 9e15 sixteenths the digits are still exact.
        {ARCHITECTURAL, 1e20, 4, 0, 0, "8333333333333333333'-4\"", ""},
        {ARCHITECTURAL, -1e20, 4, 0, 0, "-8333333333333333333'-4\"", ""},
        // Past 2^127 counts the plain whole inches are shown.
        {ARCHITECTURAL, 0x1p127, 4, 0, 0, "170141183460469231731687303715884105728\"", ""},
        {ARCHITECTURAL, 0x1p122, 4, 0, 0, "443075998594971957634602353426781525'-4\"", ""},
        {FRACTIONAL, 2.5, 4, 0, 0, "2 1/2", "2\\S1/2;"},
        {FRACTIONAL, 2.5, 4, 0, 1, "2 1/2", "2\\S1#2;"},
        {FRACTIONAL, 2.5, 4, 0, 2, "2 1/2", ""},
        {FRACTIONAL, 0.75, 4, 0, 0, "3/4", "\\S3/4;"},
        {FRACTIONAL, -0.75, 4, 0, 0, "-3/4", "-\\S3/4;"},
        {FRACTIONAL, -0.01, 4, 0, 0, "0", ""},
        {FRACTIONAL, 3, 3, 0, 0, "3", ""},
        {FRACTIONAL, 1.0 / 256, 20, 0, 0, "1/256", "\\S1/256;"},
        {FRACTIONAL, 1e20, 4, 0, 0, "100000000000000000000", ""},
    };
    for (const Case& c : cases) {
        LinearFormat f;
        f.unit = c.unit;
        f.decimals = c.decimals;
        f.zero_suppression = c.bits;
        f.fraction_format = c.fraction;
        const Texts t = format_linear(f, c.value);
        EXPECT_EQ(t.plain, c.plain) << int(c.unit) << " " << c.value;
        EXPECT_EQ(t.mtext, c.mtext.empty() ? c.plain : c.mtext) << int(c.unit) << " " << c.value;
    }
}

TEST(DimFormat, Angles) {
    constexpr double DEG = std::numbers::pi / 180.0;
    struct Case {
        std::uint8_t unit;
        double radians;
        std::uint8_t decimals;
        std::uint8_t bits;
        std::string separator;
        std::string text;
    };
    const std::vector<Case> cases{
        {DEGREES, 45 * DEG, 0, 0, ".", "45\xC2\xB0"},
        {DEGREES, 45.5 * DEG, 2, 0, ".", "45.50\xC2\xB0"},
        {DEGREES, 45.5 * DEG, 2, 8, ",", "45,5\xC2\xB0"},
        {DEGREES, 0.5 * DEG, 2, 12, ".", ".5\xC2\xB0"},
        {9, 45 * DEG, 0, 0, ".", "45\xC2\xB0"},  // unknown codes are degrees
        {DMS, 45.5 * DEG, 0, 0, ".", "46\xC2\xB0"},
        {DMS, 45.5 * DEG, 1, 0, ".", "45\xC2\xB0" "30'"},
        {DMS, 45.51 * DEG, 2, 0, ".", "45\xC2\xB0" "31'"},
        {DMS, 45.5125 * DEG, 3, 0, ".", "45\xC2\xB0" "30'45\""},
        {DMS, -10 * DEG, 1, 0, ".", "0\xC2\xB0" "0'"},
        {DMS, 1e300, 3, 0, ".", "5124095576030431\xC2\xB0" "0'15\""},  // saturates
        {GRADS, 90 * DEG, 2, 0, ".", "100.00g"},
        {RADIANS, std::numbers::pi / 2, 4, 0, ".", "1.5708r"},
        {DEGREES, std::nan(""), 1, 0, ".", "0.0\xC2\xB0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_angle_with_separator(c.unit, c.decimals, c.bits, c.separator, c.radians), c.text) << c.text;
}

}  // namespace
}  // namespace quorvane::render::units
