#include "quorvane/fonts/mtext_para.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "ostrel/base/white_space.hpp"
#include "quorvane/fonts/mtext_num.hpp"

namespace quorvane::fonts::mtext::para {

namespace {

// Distances beyond this are treated as garbage rather than as a layout request.
constexpr double MAX_DISTANCE = 10000.0;

// A distance or tab position: "*" stands for 0.
std::optional<double> distance(std::string_view value) {
    if (ostrel::base::trim_unicode(value) == "*") return 0.0;
    const auto v = num(value);
    if (!v || std::abs(*v) > MAX_DISTANCE) return std::nullopt;
    return v;
}

// Adds one tab stop written as "c10", "r20", "d30" or "5". Gives false when its position
// does not parse (the caller decides what that means for an open tab list).
bool add_tab(std::vector<TabStop>& tabs, std::string_view text) {
    TabKind kind = TabKind::Left;
    if (!text.empty()) {
        switch (text.front()) {
            case 'c': kind = TabKind::Center; break;
            case 'r': kind = TabKind::Right; break;
            case 'd': kind = TabKind::Decimal; break;
            default: break;
        }
    }
    const auto pos = distance(kind == TabKind::Left ? text : text.substr(1));
    if (!pos) return false;
    if (*pos < 0.0 || tabs.size() >= MAX_TABS) return true;
    const auto at = std::find_if(tabs.begin(), tabs.end(), [&](const TabStop& t) { return !(t.pos < *pos); });
    tabs.insert(at, TabStop{*pos, kind});
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether a part met while a tab list is open is a further tab stop.
bool continues_tabs(std::string_view part) {
    const char c = part.front();
    if (c == 'c' || c == 'd' || c == 'r' || is_digit(c)) return true;
    return (c == '-' || c == '.') && num(part).has_value();
}

double* distance_field(ParaProps& p, char letter) {
    switch (letter) {
        case 'i': return &p.first_indent;
        case 'l': return &p.left_indent;
        case 'r': return &p.right_indent;
        case 'b': return &p.space_before;
        case 'a': return &p.space_after;
        default: return nullptr;
    }
}

void apply_alignment(ParaProps& p, std::string_view value) {
    if (value.empty() || value.front() == '*') {
        p.alignment = 0;
        return;
    }
    constexpr std::string_view letters = "lcrjd";
    const auto at = letters.find(value.front());
    if (at != std::string_view::npos) p.alignment = static_cast<std::uint8_t>(at + 1);
}

// A part outside a tab list; gives true when it opens one.
bool apply_part(ParaProps& p, char letter, std::string_view value) {
    if (double* field = distance_field(p, letter)) {
        if (const auto v = distance(value)) *field = *v;
        // Only the first indent may be negative (a hanging indent).
        if (letter != 'i' && !(*field > 0.0)) *field = 0.0;
        return false;
    }
    if (letter == 'q') {
        apply_alignment(p, value);
        return false;
    }
    if (letter == 't') {
        p.tabs.clear();
        if (!value.empty() && value != "*" && value != "z") add_tab(p.tabs, value);
        return true;
    }
    return false;
}

// A number in a paragraph code: four decimals at most, no trailing zeros, never "-0".
std::string code_number(double v) {
    std::string s = fmt::format("{:.4f}", v);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        while (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// The decimal text of n + 1, without overflowing at the top of the range.
std::string decimal_successor(std::size_t n) {
    std::string s = fmt::format("{}", n);
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return s;
        }
        *it = '0';
    }
    return "1" + s;
}

// Bijective base 26 of n + 1: a..z, aa, ab...
std::string letters(std::size_t n, char first) {
    constexpr std::size_t MAX_LETTERS = 16;
    std::string s;
    while (s.size() < MAX_LETTERS) {
        s.insert(s.begin(), static_cast<char>(first + n % 26));
        if (n < 26) break;
        n = n / 26 - 1;
    }
    return s;
}

}  // namespace

void ParaProps::apply(std::string_view arg) {
    arg = ostrel::base::trim_unicode(arg);
    if (arg.starts_with('x')) arg.remove_prefix(1);
    bool in_tabs = false;
    while (true) {
        const auto comma = arg.find(',');
        const auto part = ostrel::base::trim_unicode(arg.substr(0, comma));
        if (!part.empty()) {
            if (in_tabs && continues_tabs(part)) {
                add_tab(tabs, part);
            } else {
                in_tabs = apply_part(*this, part.front(), ostrel::base::trim_unicode(part.substr(1)));
            }
        }
        if (comma == std::string_view::npos) break;
        arg.remove_prefix(comma + 1);
    }
}

std::string ParaProps::code() const {
    std::vector<std::string> parts;
    parts.push_back("i" + code_number(first_indent));
    parts.push_back("l" + code_number(left_indent));
    if (right_indent > 0.0) parts.push_back("r" + code_number(right_indent));
    if (space_before > 0.0) parts.push_back("b" + code_number(space_before));
    if (space_after > 0.0) parts.push_back("a" + code_number(space_after));
    constexpr std::string_view align_letters = "lcrjd";
    if (alignment >= 1 && alignment <= 5) parts.push_back(std::string("q") + align_letters[alignment - 1]);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        constexpr std::string_view kind_letters[] = {"", "c", "r", "d"};
        const auto kind = static_cast<std::size_t>(tabs[i].kind);
        std::string part = i == 0 ? "t" : "";
        part += kind < 4 ? kind_letters[kind] : "";
        parts.push_back(part + code_number(tabs[i].pos));
    }
    return fmt::format("\\px{};", fmt::join(parts, ","));
}

std::string label(ListStyle style, std::size_t index) {
    switch (style) {
        case ListStyle::Number: return decimal_successor(index) + ".";
        case ListStyle::LowerLetter: return letters(index, 'a') + ".";
        case ListStyle::UpperLetter: return letters(index, 'A') + ".";
        default: return "\u2022";
    }
}

std::string list_contents(std::span<const std::string> items, ListStyle style, double indent) {
    double x = 3.0;
    if (std::isfinite(indent) && indent > 0.0) x = std::min(indent, MAX_DISTANCE);
    ParaProps props;
    props.tabs.push_back(TabStop{x, TabKind::Left});
    props.first_indent = -x;
    props.left_indent = x;
    std::string out = props.code();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += "\\P";
        out += label(style, i);
        out += '\t';
        out += items[i];
    }
    return out;
}

}  // namespace quorvane::fonts::mtext::para
