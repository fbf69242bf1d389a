// Reading MText contents into the editor's model, on top of the layout's own
// tokenizer so that both agree on where a code and its argument end.
#include <cmath>
#include <cstdint>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/mtext_edit.hpp"
#include "quorvane/fonts/mtext_num.hpp"
#include "quorvane/fonts/mtext_tokens.hpp"

namespace quorvane::engine::mtext_edit {

namespace {

using fonts::mtext_tokens::Token;
using fonts::mtext_tokens::Tokens;

constexpr double MAX_HEIGHT = 1'000'000.0;

bool valid_height(double v) { return std::isfinite(v) && v > 0.0 && v < MAX_HEIGHT; }

bool is_marker_char(char32_t c) { return c >= MARKER_BASE && c < MARKER_BASE + MAX_CODES; }

// A run of ASCII digits as an unsigned value; none when empty, not all digits or
// past `max`.
std::optional<std::uint64_t> digits(std::string_view s, std::uint64_t max) {
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
        if (v > max) return std::nullopt;
    }
    return v;
}

std::string_view drop_plus(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    return s;
}

void apply_index_color(CharFmt& f, std::string_view arg) {
    const auto v = digits(drop_plus(ostrel::base::trim_unicode(arg)), 255);
    f.color = v && *v >= 1 ? CharColor::index(static_cast<std::uint16_t>(*v)) : CharColor{};
}

void apply_rgb_color(CharFmt& f, std::string_view arg) {
    arg = ostrel::base::trim_unicode(arg);
    if (arg.empty() || arg == "+" || arg == "-") return;
    if (const auto v = digits(drop_plus(arg), 0xFFFFFFFFu)) f.color = CharColor::rgb(static_cast<std::uint32_t>(*v));
}

void set_relative(CharFmt& f, double factor, std::optional<double> base) {
    f.rel_height = factor;
    f.height.reset();
    if (base && valid_height(factor * *base)) f.height = factor * *base;
}

void apply_height(CharFmt& f, std::string_view arg, std::optional<double> base) {
    arg = ostrel::base::trim_unicode(arg);
    if (!arg.ends_with('x') && !arg.ends_with('X')) {
        const auto v = fonts::mtext::num(arg);
        if (v && valid_height(*v)) {
            f.height = *v;
            f.rel_height.reset();
        }
        return;
    }
    const auto v = fonts::mtext::num(arg.substr(0, arg.size() - 1));
    if (!v || !valid_height(*v)) return;
    if (f.rel_height) {
        if (valid_height(*v * *f.rel_height)) set_relative(f, *v * *f.rel_height, base);
    } else if (f.height) {
        if (valid_height(*f.height * *v)) f.height = *f.height * *v;
    } else {
        set_relative(f, *v, base);
    }
}

void apply_font(CharFmt& f, std::string_view arg) {
    const auto bar = arg.find('|');
    const auto name = ostrel::base::trim_unicode(arg.substr(0, bar));
    if (name.empty()) return;
    f.font = std::string(name);
    f.bold = false;
    f.italic = false;
    if (bar == std::string_view::npos) return;
    std::string_view rest = arg.substr(bar + 1);
    while (true) {
        const auto next = rest.find('|');
        const auto field = rest.substr(0, next);
        if (ostrel::base::utf8_length(field) == 2) {
            if (field[0] == 'b') f.bold = field[1] == '1';
            if (field[0] == 'i') f.italic = field[1] == '1';
        }
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
}

class Parser {
public:
    Parser(std::string_view contents, std::optional<double> base) : tokens_{contents, 0, false}, base_(base) {}

    Parsed run() {
        const std::string_view text = tokens_.text;
        while (tokens_.pos < text.size()) {
            const std::size_t start = tokens_.pos;
            if (out_.model.formats.size() >= MAX_CHARS) {
                if (!at_limit(text[start])) break;
                continue;
            }
            const auto tok = tokens_.next();
            if (!tok) break;  // a trailing lone backslash
            take(*tok, start);
        }
        return std::move(out_);
    }

private:
    // With the model full only carriage returns and braces are still taken; gives
    // false when the parse must end.
    bool at_limit(char c) {
        if (c == '\r') {
            ++tokens_.pos;
            return true;
        }
        if (c == '{' || c == '}') {
            ++tokens_.pos;
            c == '{' ? open() : close();
            return true;
        }
        out_.fits = false;
        return false;
    }

    void take(const Token& tok, std::size_t start) {
        switch (tok.kind) {
            case Token::Kind::Char:
                if (tok.ch == '\n') {
                    para_break();
                } else if (tok.ch != '\r') {
                    push(tok.ch);
                }
                return;
            case Token::Kind::Open: open(); return;
            case Token::Kind::Close: close(); return;
            case Token::Kind::Flag: flag(tok.ch, start); return;
            case Token::Kind::Code: code(tok, start); return;
            case Token::Kind::Stack: opaque(verbatim(start)); return;
            case Token::Kind::Escaped:
                // Unknown codes run to their ";" like any code with an argument.
                tokens_.argument(false);
                opaque(verbatim(start));
                return;
        }
    }

    void flag(char32_t ch, std::size_t start) {
        switch (ch) {
            case '\\':
            case '{':
            case '}': push(ch); return;
            case 'P': para_break(); return;
            case 'L': cur_.underline = true; return;
            case 'l': cur_.underline = false; return;
            case 'O': cur_.overline = true; return;
            case 'o': cur_.overline = false; return;
            default: opaque(verbatim(start)); return;  // \K \k \N \~
        }
    }

    void code(const Token& tok, std::size_t start) {
        switch (tok.ch) {
            case 'C': apply_index_color(cur_, tok.arg); return;
            case 'c': apply_rgb_color(cur_, tok.arg); return;
            case 'H': apply_height(cur_, tok.arg, base_); return;
            case 'F':
            case 'f': apply_font(cur_, tok.arg); return;
            case 'p':
                para_.apply(tok.arg);
                out_.model.paras.back() = para_;
                return;
            default: opaque(verbatim(start)); return;
        }
    }

    std::string_view verbatim(std::size_t start) const { return tokens_.text.substr(start, tokens_.pos - start); }

    void push(char32_t c) {
        // A literal character that shares its code point with a marker is kept as an
        // opaque code of its own bytes, so writing back gives the character itself.
        if (is_marker_char(c)) {
            std::string bytes;
            ostrel::base::append_utf8(bytes, c);
            opaque(bytes);
            return;
        }
        out_.model.push_char(c, cur_);
    }

    void opaque(std::string_view code) {
        auto& codes = out_.model.codes;
        if (codes.size() >= MAX_CODES) {
            out_.fits = false;
            return;
        }
        codes.emplace_back(code);
        out_.model.push_char(MARKER_BASE + static_cast<char32_t>(codes.size() - 1), cur_);
    }

    void para_break() {
        if (out_.model.paras.size() >= MAX_PARAS) {
            out_.fits = false;
            return;
        }
        out_.model.push_char('\n', cur_);
        out_.model.paras.push_back(para_);
    }

    void open() {
        if (stack_.size() >= MAX_GROUP_DEPTH) {
            if (overflow_ < UINT32_MAX) ++overflow_;
            out_.fits = false;
            return;
        }
        stack_.push_back(cur_);
    }

    void close() {
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty()) return;
        cur_ = std::move(stack_.back());
        stack_.pop_back();
    }

    Tokens tokens_;
    std::optional<double> base_;
    CharFmt cur_;
    std::vector<CharFmt> stack_;
    std::uint32_t overflow_ = 0;
    ParaProps para_;
    Parsed out_;
};

}  // namespace

Parsed Formatted::parse(std::string_view contents, std::optional<double> base_height) {
    return Parser(contents, base_height).run();
}

bool Formatted::fits(std::string_view contents) { return parse(contents, std::nullopt).fits; }

bool Formatted::leaves_unchanged(std::string_view contents, std::optional<double> base_height,
                                 std::string_view written) {
    if (written == contents) return true;
    return written == parse(contents, base_height).model.to_contents();
}

void Formatted::push_char(char32_t c, const CharFmt& fmt) {
    ostrel::base::append_utf8(text, c);
    formats.push_back(fmt);
}

}  // namespace quorvane::engine::mtext_edit
