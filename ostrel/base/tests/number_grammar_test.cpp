#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::base {
namespace {

// Short decimals take a quick path; it must give the very bits a full decimal
// conversion gives, signs and trailing zeros included.
TEST(NumberGrammar, RealsAgreeWithFullConversion) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> len(1, 20), digit(0, 9), point(0, 21);
    for (int n = 0; n < 200000; ++n) {
        std::string s = rng() % 3 == 0 ? "-" : "";
        const int digits = len(rng);
        const int dot = point(rng);
        for (int i = 0; i < digits; ++i) {
            if (i == dot) s += '.';
            s += static_cast<char>('0' + digit(rng));
        }
        const auto got = base::parse_real(s);
        ASSERT_TRUE(got) << s;
        const std::string_view body = s.front() == '-' ? std::string_view(s).substr(1) : std::string_view(s);
        double want = 0.0;
        std::from_chars(body.data(), body.data() + body.size(), want);
        if (s.front() == '-') want = -want;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(want)) << s;
    }
}

// The quick form is a sign, digits and a point only; everything else is left to
// the full grammar, which must still read it.
TEST(NumberGrammar, PlainDecimalForms) {
    struct Case {
        std::string_view in;
        std::optional<double> plain, real;
    };
    const Case cases[] = {
        {"5.", 5.0, 5.0},
        {".5", 0.5, 0.5},
        {"-0.0", -0.0, -0.0},
        {"123456789012345", 123456789012345.0, 123456789012345.0},
        {"1234567890123456", std::nullopt, 1234567890123456.0},
        {"+1.5", std::nullopt, 1.5},
        {"1e3", std::nullopt, 1000.0},
        {" 1", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::parse_plain_decimal(c.in), c.plain) << c.in;
        EXPECT_EQ(base::parse_real(c.in), c.real) << c.in;
    }
    EXPECT_TRUE(std::signbit(*base::parse_plain_decimal("-0.0")));
}

TEST(NumberGrammar, TrimAndGroupCodes) {
    struct Case {
        std::string in, trimmed;
    };
    const Case cases[] = {
        {"  10", "10"},          {"10\t ", "10"},           {"", ""},
        {" \r\n", ""},           {"\u3000 x \u00A0", "x"},   {"\u2003", ""},
        {"a\u2009", "a"},        {"\u00E9", "\u00E9"},        {" \u0E01 ", "\u0E01"},
    };
    for (const auto& c : cases) EXPECT_EQ(base::trim_unicode(c.in), c.trimmed) << c.in;

    EXPECT_EQ(base::parse_i32("999999999"), 999999999);
    EXPECT_EQ(base::parse_i32("2147483647"), 2147483647);
    EXPECT_EQ(base::parse_i32("2147483648"), std::nullopt);
    EXPECT_EQ(base::parse_i32("-5"), -5);
    EXPECT_EQ(base::parse_i32("5x"), std::nullopt);
    EXPECT_EQ(base::parse_i32("0010"), 10);
}

}  // namespace
}  // namespace ostrel::base
