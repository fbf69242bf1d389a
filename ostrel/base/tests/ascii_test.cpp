#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace ostrel::base {
namespace {

// Only ASCII letters fold: the bytes of other characters must match as they are,
// so "É" and "é" (or a byte that merely looks like a letter) stay different.
TEST(AsciiCase, OnlyAsciiLettersFold) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Layer1", "LAYER1", true},     {"", "", true},           {"a", "ab", false},
        {"\u00C9", "\u00E9", false},     {"x\u00C9", "X\u00C9", true}, {"@[`{", "@[`{", true},
        {"@", "`", false},              {"[", "{", false},
    };
    for (const Case& c : cases) EXPECT_EQ(equals_ascii_nocase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(to_ascii_upper("abc\u00E9z"), "ABC\u00E9Z");
    EXPECT_EQ(to_ascii_lower("ABC\u00C9Z"), "abc\u00C9z");
    EXPECT_EQ(ascii_lower(U'\u00C9'), U'\u00C9');
}

// The ASCII trim takes the C locale's blanks, VT included, and nothing beyond
// ASCII; the Unicode trim also takes no-break and ideographic spaces.
TEST(AsciiCase, TrimsTakeTheirOwnBlanks) {
    EXPECT_EQ(trim_ascii(" \t\v\f\r\nx y\v"), "x y");
    EXPECT_EQ(trim_ascii("\u00A0x\u00A0"), "\u00A0x\u00A0");
    EXPECT_EQ(trim_unicode("\u00A0\vx\u3000"), "x");
    EXPECT_EQ(trim_end_unicode(" x \u2003"), " x");
    EXPECT_EQ(hex_value('f'), 15);
    EXPECT_EQ(hex_value('G'), -1);
}

}  // namespace
}  // namespace ostrel::base
