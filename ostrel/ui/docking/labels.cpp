#include "ostrel/ui/docking/labels.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <unicode/uchar.h>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::ui::docking::labels {

namespace {

using Text = std::u32string;

constexpr std::array<std::pair<char32_t, char32_t>, 22> PAIRS{{
    {U'(', U')'},         {U'[', U']'},         {U'<', U'>'},         {U'"', U'"'},         {U'\'', U'\''},
    {U'\u00AB', U'\u00BB'}, {U'\u00BB', U'\u00AB'}, {U'\u2039', U'\u203A'}, {U'\u203A', U'\u2039'}, {U'\u201C', U'\u201D'},
    {U'\u201E', U'\u201C'}, {U'\u201D', U'\u201D'}, {U'\u2018', U'\u2019'}, {U'\u201A', U'\u2018'}, {U'\u2019', U'\u2019'},
    {U'\u300C', U'\u300D'}, {U'\u300E', U'\u300F'}, {U'\uFF08', U'\uFF09'}, {U'\uFF3B', U'\uFF3D'}, {U'\u3010', U'\u3011'},
    {U'\u3008', U'\u3009'}, {U'\u300A', U'\u300B'},
}};
constexpr std::u32string_view SEPARATORS = U",:;\uFF0C\uFF1A\uFF1B\u3001";
constexpr std::u32string_view END_TRIM = U",-:;\uFF0C\uFF1A\uFF1B\u2013\u2014\u3001";
constexpr std::u32string_view PLACEHOLDER = U"{name}";

bool space(char32_t c) { return base::is_unicode_space(c); }

Text decode(std::string_view s) {
    auto cps = base::code_points(s);
    return Text(cps.begin(), cps.end());
}

std::string encode(const Text& t) {
    std::string out;
    for (char32_t c : t) base::append_utf8(out, c);
    return out;
}

Text trim_end_spaces(Text t) {
    while (!t.empty() && space(t.back())) t.pop_back();
    return t;
}
Text trim_start_spaces(Text t) {
    std::size_t i = 0;
    while (i < t.size() && space(t[i])) ++i;
    return t.substr(i);
}

bool is_pair(char32_t open, char32_t close) {
    return std::any_of(PAIRS.begin(), PAIRS.end(), [&](const auto& p) { return p.first == open && p.second == close; });
}

}  // namespace

std::string column_name(const std::vector<std::string>& labels) {
    std::string out;
    for (const auto& l : labels) {
        const auto t = base::trim_unicode(l);
        if (t.empty()) continue;
        if (!out.empty()) out += ", ";
        out += t;
    }
    return out;
}

std::string unnamed(std::string_view templ) {
    Text s = decode(templ);
    for (std::size_t at = s.find(PLACEHOLDER); at != Text::npos; at = s.find(PLACEHOLDER)) {
        Text before = s.substr(0, at);
        Text after = s.substr(at + PLACEHOLDER.size());
        const Text bt = trim_end_spaces(before);
        const Text aft = trim_start_spaces(after);
        if (!bt.empty() && !aft.empty() && is_pair(bt.back(), aft.front())) {
            before = bt.substr(0, bt.size() - 1);
            after = aft.substr(1);
        }
        const Text t = trim_start_spaces(after);
        if (!t.empty() && SEPARATORS.find(t.front()) != std::u32string_view::npos &&
            !trim_start_spaces(trim_end_spaces(before)).empty())
            after = t.substr(1);
        if (!before.empty() && space(before.back()) && !after.empty() && space(after.front())) {
            s = trim_end_spaces(before) + U" " + trim_start_spaces(after);
        } else {
            s = before + after;
        }
    }
    auto trimmed = [](char32_t c) { return space(c) || END_TRIM.find(c) != std::u32string_view::npos; };
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && trimmed(s[first])) ++first;
    while (last > first && trimmed(s[last - 1])) --last;
    return encode(s.substr(first, last - first));
}

std::string named(std::string_view templ, std::string_view fallback, std::string_view name) {
    const Text t = decode(templ);
    if (t.find(PLACEHOLDER) == Text::npos) return std::string(templ);
    const auto trimmed = base::trim_unicode(name);
    if (!trimmed.empty()) {
        const Text n = decode(trimmed);
        Text out;
        std::size_t from = 0;
        for (std::size_t at = t.find(PLACEHOLDER); at != Text::npos; at = t.find(PLACEHOLDER, from)) {
            out += t.substr(from, at - from);
            out += n;
            from = at + PLACEHOLDER.size();
        }
        out += t.substr(from);
        return encode(out);
    }
    const std::string u = unnamed(templ);
    const Text ut = decode(u);
    if (std::any_of(ut.begin(), ut.end(), [](char32_t c) { return u_isalnum(static_cast<UChar32>(c)) != 0; })) return u;
    return std::string(fallback);
}

}  // namespace ostrel::ui::docking::labels
