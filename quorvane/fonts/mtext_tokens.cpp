#include "quorvane/fonts/mtext_tokens.hpp"

#include "ostrel/base/utf8.hpp"

namespace quorvane::fonts::mtext_tokens {

namespace {

constexpr std::string_view kFlags = "KLNOPklo\\{}~";
constexpr std::string_view kCodes = "ACFHQTWcfp";

}  // namespace

std::string_view Tokens::argument(bool escapes) {
    const std::size_t start = pos;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ';') {
            const auto arg = text.substr(start, pos - start);
            ++pos;
            return arg;
        }
        if (escapes && c == '\\' && pos + 1 < text.size()) {
            pos += 1 + ostrel::base::utf8_at(text, pos + 1).len;
            continue;
        }
        ++pos;
    }
    return text.substr(start);
}

std::optional<Token> Tokens::next() {
    if (pos >= text.size()) return std::nullopt;
    const auto first = ostrel::base::utf8_at(text, pos);
    pos += first.len;
    if (first.cp == '{') return Token{Token::Kind::Open, 0, {}};
    if (first.cp == '}') return Token{Token::Kind::Close, 0, {}};
    if (first.cp != '\\') return Token{Token::Kind::Char, first.cp, {}};
    if (pos >= text.size()) return std::nullopt;
    const auto second = ostrel::base::utf8_at(text, pos);
    pos += second.len;
    const char32_t c = second.cp;
    if (c < 'A' || c > '~') return Token{Token::Kind::Escaped, c, {}};
    const char ascii = static_cast<char>(c);
    if (kFlags.find(ascii) != std::string_view::npos) return Token{Token::Kind::Flag, c, {}};
    if (kCodes.find(ascii) != std::string_view::npos) return Token{Token::Kind::Code, c, argument(false)};
    if (ascii == 'S') return Token{Token::Kind::Stack, 0, argument(stack_escapes)};
    return Token{Token::Kind::Escaped, c, {}};
}

Stack split_stack(std::string_view arg) {
    Stack s;
    std::string* part = &s.upper;
    std::size_t pos = 0;
    while (pos < arg.size()) {
        const auto ch = ostrel::base::utf8_at(arg, pos);
        if (ch.cp == '\\') {
            pos += 1;
            if (pos >= arg.size()) break;  // a trailing backslash is dropped
            const auto escaped = ostrel::base::utf8_at(arg, pos);
            part->append(arg.substr(pos, escaped.len));
            pos += escaped.len;
            continue;
        }
        if (!s.kind && (ch.cp == '^' || ch.cp == '/' || ch.cp == '#')) {
            s.kind = static_cast<char>(ch.cp);
            part = &s.lower;
        } else {
            part->append(arg.substr(pos, ch.len));
        }
        pos += ch.len;
    }
    return s;
}

}  // namespace quorvane::fonts::mtext_tokens
