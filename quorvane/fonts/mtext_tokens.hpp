// Cutting MText contents into tokens for text layout: plain characters, group
// braces, formatting codes with and without arguments, and the stack code,
// plus the split of a stack argument into its upper and lower text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::fonts::mtext_tokens {

struct Token {
    enum class Kind { Char, Open, Close, Flag, Code, Stack, Escaped };

    Kind kind = Kind::Char;
    char32_t ch = 0;       // Char, Flag, Code (the letter), Escaped
    std::string_view arg;  // Code and Stack: escapes left in
    bool operator==(const Token&) const = default;
};

struct Tokens {
    std::string_view text;
    std::size_t pos = 0;
    // Whether a backslash escapes the next character inside a stack argument.
    bool stack_escapes = false;

    // The next token; none at the end, and at a trailing backslash.
    std::optional<Token> next();
    // The argument of a code, up to its ";" (consumed, not included), or the
    // rest of the text; with escapes, "\;" does not end it.
    std::string_view argument(bool escapes);
};

struct Stack {
    std::string upper;
    std::string lower;
    std::optional<char> kind;  // '^', '/' or '#'
    bool operator==(const Stack&) const = default;
};

Stack split_stack(std::string_view arg);

}  // namespace quorvane::fonts::mtext_tokens
