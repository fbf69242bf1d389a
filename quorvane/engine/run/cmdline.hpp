// Cutting a command line into tokens. Every single space or tab separates two
// tokens, so two in a row give an empty token (Enter); a token that starts with
// "(" (after any "!") runs to its matching parenthesis and is LISP text, in which
// double-quoted strings and backslash escapes are honoured. Quotes mean nothing
// outside LISP text.
#pragma once

#include <optional>
#include <string_view>

namespace quorvane::engine::cmdline {

struct Cut {
    std::string_view token;
    std::optional<std::string_view> rest;  // none when the token reached the end
};

Cut next_token(std::string_view text);

// A token that is LISP text: it starts with "(", or with "!" and is longer than one character.
bool is_lisp(std::string_view token);

}  // namespace quorvane::engine::cmdline
