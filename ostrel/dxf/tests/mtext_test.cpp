#include <gtest/gtest.h>

#include <vector>

#include "ostrel/dxf/mtext.hpp"
#include "ostrel/dxf/mtext_tokens.hpp"

namespace ostrel::dxf {
namespace {

TEST(DxfMText, UnescapeCodes) {
    struct Case {
        std::string_view in;
        std::string_view want;
    };
    const Case cases[] = {
        {"A\\U+00E9", "A\u00E9"},
        {"\\U+005C", "\\\\"},
        {"\\U+007B\\U+007d", "\\{\\}"},
        {"\\U+D83D\\U+DE00", "\U0001F600"},
        {"\\U+D83D", "\uFFFD"},
        {"\\U+D83Dx", "\uFFFDx"},
        {"\\U+DE00", "\uFFFD"},
        {"\\\\U+0041", "\\\\U+0041"},
        {"\\M+5wxyz", "\\M+5wxyz"},
        {"\\M+6B0A1", "\uFFFD"},
        {"\\M+182A0\\P", "\u3042\\P"},
        {"\\M+3B0A1", "\uAC00"},
        {"\\U+12G4 \\U+0041", "\\U+12G4 A"},
        {"end\\U+0041\\", "endA\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(mtext::unescape_codes(c.in).view(), c.want) << c.in;

    const std::string plain = "\\Pno \\{escapes}";
    const auto same = mtext::unescape_codes(plain);
    EXPECT_FALSE(same.is_owned());
    EXPECT_EQ(same.view().data(), plain.data());
    EXPECT_EQ(mtext::hex4("x00aF", 1), 0x00AF);
    EXPECT_EQ(mtext::hex4("x00a", 1), std::nullopt);
}

using mtext_tokens::Token;
using K = Token::Kind;

std::vector<Token> all(std::string_view text, bool stack_escapes = false) {
    mtext_tokens::Tokens t{text, 0, stack_escapes};
    std::vector<Token> out;
    while (auto tok = t.next()) out.push_back(*tok);
    return out;
}

TEST(DxfMText, Tokens) {
    EXPECT_EQ(all("a{\\Lb}\\P"), (std::vector<Token>{{K::Char, 'a', {}}, {K::Open, 0, {}}, {K::Flag, 'L', {}},
                                                   {K::Char, 'b', {}}, {K::Close, 0, {}}, {K::Flag, 'P', {}}}));
    EXPECT_EQ(all("\\H2.5x;X"), (std::vector<Token>{{K::Code, 'H', "2.5x"}, {K::Char, 'X', {}}}));
    EXPECT_EQ(all("\\fArial|b1;"), (std::vector<Token>{{K::Code, 'f', "Arial|b1"}}));
    EXPECT_EQ(all("\\C1"), (std::vector<Token>{{K::Code, 'C', "1"}}));
    EXPECT_EQ(all("ab\\"), (std::vector<Token>{{K::Char, 'a', {}}, {K::Char, 'b', {}}}));
    const auto u = all("\\U+0041");
    ASSERT_EQ(u.size(), 6u);
    EXPECT_EQ(u[0], (Token{K::Escaped, 'U', {}}));
    EXPECT_EQ(u[1], (Token{K::Char, '+', {}}));
    EXPECT_EQ(all("\\S1\\;2^3;", true), (std::vector<Token>{{K::Stack, 0, "1\\;2^3"}}));
    EXPECT_EQ(all("\\S1\\;2^3;", false).front(), (Token{K::Stack, 0, "1\\"}));
    EXPECT_EQ(all("\\\\\\{\\~\\1\\\u00E9"), (std::vector<Token>{{K::Flag, '\\', {}}, {K::Flag, '{', {}},
                                                               {K::Flag, '~', {}}, {K::Escaped, '1', {}},
                                                               {K::Escaped, 0xE9, {}}}));
    EXPECT_EQ(all("\u00E9"), (std::vector<Token>{{K::Char, 0xE9, {}}}));
}

TEST(DxfMText, SplitStack) {
    using mtext_tokens::Stack;
    using mtext_tokens::split_stack;
    EXPECT_EQ(split_stack("1/2"), (Stack{"1", "2", '/'}));
    EXPECT_EQ(split_stack("a^b"), (Stack{"a", "b", '^'}));
    EXPECT_EQ(split_stack("x#y/z"), (Stack{"x", "y/z", '#'}));
    EXPECT_EQ(split_stack("1\\/2/3"), (Stack{"1/2", "3", '/'}));
    EXPECT_EQ(split_stack("abc"), (Stack{"abc", "", std::nullopt}));
    EXPECT_EQ(split_stack("a/b\\"), (Stack{"a", "b", '/'}));
}

}  // namespace
}  // namespace ostrel::dxf
