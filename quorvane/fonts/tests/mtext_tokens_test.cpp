#include "quorvane/fonts/mtext_tokens.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fonts {
namespace {

using mtext_tokens::Token;
using K = Token::Kind;

std::vector<Token> all(std::string_view text, bool stack_escapes = false) {
    mtext_tokens::Tokens t{text, 0, stack_escapes};
    std::vector<Token> out;
    while (auto tok = t.next()) out.push_back(*tok);
    return out;
}

TEST(MTextTokens, Tokens) {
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

TEST(MTextTokens, SplitStack) {
    using mtext_tokens::Stack;
    using mtext_tokens::split_stack;
    EXPECT_EQ(split_stack("1/2"), (Stack{"1", "2", '/'}));
    EXPECT_EQ(split_stack("a^b"), (Stack{"a", "b", '^'}));
    EXPECT_EQ(split_stack("x#y/z"), (Stack{"x", "y/z", '#'}));
    EXPECT_EQ(split_stack("1\\/2/3"), (Stack{"1/2", "3", '/'}));
    EXPECT_EQ(split_stack("abc"), (Stack{"abc", "", std::nullopt}));
    EXPECT_EQ(split_stack("a/b\\"), (Stack{"a", "b", '/'}));
}

// Random text from the characters that matter to the tokenizer ends in a
// bounded number of tokens, with and without stack escapes.
TEST(MTextTokens, RandomTextEnds) {
    std::mt19937 rng(777);
    const std::string alphabet = "*;,[]\"=AaRrSsXxYy0123456789.-+eE \t\r\n\\{}^/#UMP\x82\xA0\xC3";
    for (int k = 0; k < 2000; ++k) {
        std::string s;
        const std::size_t n = rng() % 80;
        for (std::size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        mtext_tokens::Tokens t{s, 0, (k & 1) != 0};
        std::size_t tokens = 0;
        while (auto tok = t.next()) {
            if (tok->kind == mtext_tokens::Token::Kind::Stack) (void)mtext_tokens::split_stack(tok->arg);
            ASSERT_LT(++tokens, 200u);
        }
    }
}

}  // namespace
}  // namespace quorvane::fonts
