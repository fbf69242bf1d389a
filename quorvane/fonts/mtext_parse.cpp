#include "quorvane/fonts/mtext_parse.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/mtext.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/fonts/mtext_num.hpp"
#include "quorvane/fonts/mtext_tokens.hpp"
#include "quorvane/fonts/ttf_match.hpp"

namespace quorvane::fonts::mtext {

namespace {

using mtext_tokens::Token;
using mtext_tokens::Tokens;
using Kind = Token::Kind;

constexpr double DEG = 0.017453292519943295;
constexpr char32_t NBSP = 0x00A0;

// A number with an optional relative suffix ("2x", "0.5X").
struct Scaled {
    double value = 0.0;
    bool relative = false;
};

std::optional<Scaled> scaled_number(std::string_view arg) {
    if (const auto v = num(arg)) return Scaled{*v, false};
    if (!arg.empty() && (arg.back() == 'x' || arg.back() == 'X')) {
        if (const auto v = num(arg.substr(0, arg.size() - 1))) return Scaled{*v, true};
    }
    return std::nullopt;
}

std::optional<std::uint64_t> unsigned_value(std::string_view arg, std::uint64_t max) {
    const auto v = ostrel::base::parse_u64(arg);
    if (!v || *v > max) return std::nullopt;
    return v;
}

// The font of a \f or \F code, or none when the code names none.
std::optional<TextFont> select_font(std::string_view arg) {
    const auto bar = arg.find('|');
    const std::string name(ostrel::base::trim_unicode(arg.substr(0, bar)));
    if (name.empty()) return std::nullopt;
    bool bold = false;
    bool italic = false;
    if (bar != std::string_view::npos) {
        auto rest = arg.substr(bar + 1);
        while (true) {
            const auto next = rest.find('|');
            const auto part = rest.substr(0, next);
            bold = bold || part == "b1";
            italic = italic || part == "i1";
            if (next == std::string_view::npos) break;
            rest.remove_prefix(next + 1);
        }
    }
    if (bold || italic) {
        const std::string word = bold && italic ? "bold italic" : bold ? "bold" : "italic";
        const std::string joined = bold && italic ? "bolditalic" : word;
        const std::string suffix = bold ? "bd" : "i";
        for (const auto& candidate : {name + " " + word, name + "-" + joined, name + suffix}) {
            if (auto face = ttf::find(candidate)) return TextFont{TextFont::Ttf{std::move(*face)}};
        }
    }
    return TextFont::resolve_style(name, "", false);
}

class Parser {
public:
    explicit Parser(const Fmt& base) {
        out_.formats.push_back(base);
        const double h0 = base.height;
        lo_ = h0 * 0.001;
        hi_ = h0 * 1000.0;
        if (!std::isfinite(hi_)) hi_ = std::numeric_limits<double>::max();
    }

    Parsed run(std::string_view contents) {
        Tokens tokens{contents, 0, true};
        while (out_.items.size() < MAX_ITEMS) {
            const auto tok = tokens.next();
            if (!tok) break;
            token(*tok);
        }
        flush();
        return std::move(out_);
    }

private:
    void token(const Token& t) {
        switch (t.kind) {
            case Kind::Char: plain(t.ch); break;
            case Kind::Open:
                if (braces_.size() < MAX_BRACE_DEPTH) braces_.push_back(cur_);
                break;
            case Kind::Close:
                if (!braces_.empty()) {
                    cur_ = braces_.back();
                    braces_.pop_back();
                }
                break;
            case Kind::Flag: flag(t.ch); break;
            case Kind::Code: code(t.ch, ostrel::base::trim_unicode(t.arg)); break;
            case Kind::Stack: stack(t.arg); break;
            case Kind::Escaped:
                append('\\');
                plain(t.ch);
                break;
        }
    }

    void plain(char32_t c) {
        if (c == '\n') {
            flush();
            out_.items.emplace_back(Break{cur_});
        } else if (c == ' ') {
            flush();
            out_.items.emplace_back(Space{cur_});
        } else if (c != '\r') {
            append(c);
        }
    }

    void flag(char32_t c) {
        switch (c) {
            case 'P':
            case 'N': plain('\n'); break;
            case 'L': change([](Fmt& f) { f.underline = true; }); break;
            case 'l': change([](Fmt& f) { f.underline = false; }); break;
            case 'O': change([](Fmt& f) { f.overline = true; }); break;
            case 'o': change([](Fmt& f) { f.overline = false; }); break;
            case '~': append(NBSP); break;
            case '\\':
            case '{':
            case '}': append(c); break;
            default: break;  // \K, \k: strike-through is not drawn
        }
    }

    void code(char32_t c, std::string_view arg) {
        // Every code handled here changes the format; once the table is full, skip the
        // work (a font lookup) whose result would be dropped anyway.
        if (out_.formats.size() >= MAX_FORMATS) return;
        switch (c) {
            case 'A':
                if (const auto v = unsigned_value(arg, 2)) {
                    change([&](Fmt& f) { f.alignment = static_cast<std::uint8_t>(*v); });
                }
                break;
            case 'C':
                if (const auto v = unsigned_value(arg, 0xFFFF)) {
                    change([&](Fmt& f) {
                        f.color = *v >= 1 && *v <= 255 ? ColorChoice{ColorIndex{static_cast<std::uint16_t>(*v)}}
                                                       : ColorChoice{};
                    });
                }
                break;
            case 'c':
                if (const auto v = unsigned_value(arg, 0xFFFFFFFF)) {
                    change([&](Fmt& f) { f.color = TrueColor{static_cast<std::uint32_t>(*v & 0xFFFFFF)}; });
                }
                break;
            case 'H': height(arg); break;
            case 'W': width(arg); break;
            case 'Q':
                if (const auto v = num(arg); v && std::abs(*v) < 85.0) {
                    change([&](Fmt& f) { f.oblique = *v * DEG; });
                }
                break;
            case 'F':
            case 'f':
                if (auto font = select_font(arg)) change([&](Fmt& f) { f.font = std::move(*font); });
                break;
            default: break;  // \T tracking is not applied; \p is read by the paragraph layout
        }
    }

    void height(std::string_view arg) {
        const auto v = scaled_number(arg);
        if (!v || !(v->value > 0.0 && v->value < 1e6)) return;
        const double current = fmt().height;
        change([&](Fmt& f) {
            f.height = v->relative ? nan_max(lo_, nan_min(hi_, v->value * current)) : v->value;
        });
    }

    void width(std::string_view arg) {
        const auto v = scaled_number(arg);
        if (!v || !(v->value > 0.01 && v->value < 100.0)) return;
        const double current = fmt().width_factor;
        change([&](Fmt& f) {
            f.width_factor = v->relative ? nan_max(0.01, nan_min(100.0, v->value * current)) : v->value;
        });
    }

    void stack(std::string_view arg) {
        auto s = mtext_tokens::split_stack(arg);
        word_.push_back(WordSeg{StackSeg{std::move(s.upper), std::move(s.lower), s.kind.value_or('/')}, cur_});
    }

    const Fmt& fmt() const { return out_.formats[cur_]; }

    template <class F>
    void change(F&& edit) {
        if (out_.formats.size() >= MAX_FORMATS) return;
        Fmt copy = fmt();
        edit(copy);
        out_.formats.push_back(std::move(copy));
        cur_ = out_.formats.size() - 1;
    }

    void append(char32_t c) {
        if (!word_.empty() && word_.back().fmt == cur_) {
            if (auto* run = std::get_if<TextRun>(&word_.back().seg)) {
                ostrel::base::append_utf8(run->text, c);
                return;
            }
        }
        TextRun run;
        ostrel::base::append_utf8(run.text, c);
        word_.push_back(WordSeg{std::move(run), cur_});
    }

    void flush() {
        if (word_.empty()) return;
        out_.items.emplace_back(std::move(word_));
        word_ = {};
    }

    Parsed out_;
    Word word_;
    std::vector<std::size_t> braces_;
    std::size_t cur_ = 0;
    double lo_ = 0.0;
    double hi_ = 0.0;
};

// The plain text of a stack: every separator as "/", no trailing "/".
std::string plain_stack(std::string_view arg) {
    std::string s(arg);
    for (char& c : s) {
        if (c == '#' || c == '^') c = '/';
    }
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

void plain_token(std::string& out, const Token& t) {
    switch (t.kind) {
        case Kind::Char:
            if (t.ch != '\r') ostrel::base::append_utf8(out, t.ch);
            break;
        case Kind::Flag:
            if (t.ch == '\\' || t.ch == '{' || t.ch == '}') ostrel::base::append_utf8(out, t.ch);
            if (t.ch == 'P' || t.ch == 'N') out += '\n';
            if (t.ch == '~') out += ' ';
            break;
        case Kind::Stack: {
            const std::string s = plain_stack(t.arg);
            if (!s.empty() && !out.empty() && is_ascii_digit(out.back()) && is_ascii_digit(s.front())) out += ' ';
            out += s;
            break;
        }
        case Kind::Escaped:
            out += '\\';
            if (t.ch != '\r') ostrel::base::append_utf8(out, t.ch);
            break;
        default: break;  // braces and codes with arguments show nothing
    }
}

}  // namespace

Parsed parse(std::string_view contents, const Fmt& base) { return Parser(base).run(contents); }

std::string plain_mtext(std::string_view contents) {
    const auto decoded = ostrel::dxf::mtext::unescape_codes(contents);
    Tokens tokens{decoded.view(), 0, false};
    std::string out;
    while (const auto tok = tokens.next()) plain_token(out, *tok);
    return out;
}

std::string seg_text(const Seg& seg) {
    if (const auto* run = std::get_if<TextRun>(&seg)) {
        std::string s;
        s.reserve(run->text.size());
        std::size_t pos = 0;
        while (pos < run->text.size()) {
            const auto ch = ostrel::base::utf8_at(run->text, pos);
            if (ch.cp == NBSP) {
                s += ' ';
            } else {
                s.append(run->text, pos, ch.len);
            }
            pos += ch.len;
        }
        return s;
    }
    const auto& st = std::get<StackSeg>(seg);
    return st.upper + "/" + st.lower;
}

}  // namespace quorvane::fonts::mtext
