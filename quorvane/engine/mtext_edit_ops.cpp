// The editor's edits on the model: taking over typed text, tab stops from the
// ruler and lists. Each keeps one format per character and one paragraph record
// per paragraph.
#include <algorithm>
#include <cmath>

#include "ostrel/base/utf8.hpp"
#include "quorvane/engine/mtext_edit.hpp"

namespace quorvane::engine::mtext_edit {

namespace {

constexpr std::size_t MAX_LINE_FEEDS = MAX_PARAS - 1;
constexpr double MAX_RULER = 1'000'000.0;
constexpr double SAME_TAB = 0.000001;
constexpr double DEFAULT_LIST_INDENT = 3.0;

std::size_t line_feeds(std::u32string_view s) { return static_cast<std::size_t>(std::ranges::count(s, U'\n')); }

// The properties a paragraph inserted after `at` copies.
ParaProps props_near(const std::vector<ParaProps>& paras, std::size_t at) {
    if (paras.empty()) return {};
    return paras[std::min(at, paras.size() - 1)];
}

ParaProps list_props(double indent) {
    ParaProps p;
    p.tabs.push_back({indent, TabKind::Left});
    p.first_indent = -indent;
    p.left_indent = indent;
    return p;
}

}  // namespace

std::pair<std::size_t, std::size_t> Formatted::paras_of(std::size_t start, std::size_t end) const {
    const std::u32string chars = ostrel::base::to_utf32(text);
    const std::u32string_view all(chars);
    const std::size_t a = line_feeds(all.substr(0, std::min(start, all.size())));
    const std::size_t b = line_feeds(all.substr(0, std::min(std::max(start, end), all.size())));
    const std::size_t last = paras.empty() ? 0 : paras.size() - 1;
    return {std::min(a, last), std::min(b, last) + 1};
}

bool Formatted::set_text(std::string_view new_text, const CharFmt& typing) {
    if (new_text == text) return true;
    const std::u32string now = ostrel::base::to_utf32(new_text);
    if (now.size() > MAX_CHARS || line_feeds(now) > MAX_LINE_FEEDS) return false;
    const std::u32string old = ostrel::base::to_utf32(text);
    formats.resize(old.size());

    const std::size_t shorter = std::min(old.size(), now.size());
    std::size_t p = 0;
    while (p < shorter && old[p] == now[p]) ++p;
    std::size_t s = 0;
    while (s < shorter - p && old[old.size() - 1 - s] == now[now.size() - 1 - s]) ++s;
    const std::u32string_view old_mid = std::u32string_view(old).substr(p, old.size() - s - p);
    const std::u32string_view new_mid = std::u32string_view(now).substr(p, now.size() - s - p);

    const std::size_t o = line_feeds(std::u32string_view(old).substr(0, p));
    const std::size_t d = line_feeds(old_mid);
    const std::size_t n = line_feeds(new_mid);
    const auto drop_from = std::min(o + 1, paras.size());
    const auto drop_to = std::min(o + 1 + d, paras.size());
    paras.erase(paras.begin() + static_cast<std::ptrdiff_t>(drop_from), paras.begin() + static_cast<std::ptrdiff_t>(drop_to));
    const ParaProps copy = props_near(paras, o);
    paras.insert(paras.begin() + static_cast<std::ptrdiff_t>(std::min(o + 1, paras.size())), n, copy);

    const auto mid_at = formats.begin() + static_cast<std::ptrdiff_t>(p);
    formats.erase(mid_at, mid_at + static_cast<std::ptrdiff_t>(old_mid.size()));
    formats.insert(formats.begin() + static_cast<std::ptrdiff_t>(p), new_mid.size(), typing);

    text = ostrel::base::to_utf8(now);
    if (paras.empty()) paras.emplace_back();
    return true;
}

void Formatted::add_tab(std::size_t start, std::size_t end, TabKind kind, double pos) {
    if (!std::isfinite(pos) || pos < 0.0 || pos > MAX_RULER) return;
    const auto [first, past] = paras_of(start, end);
    for (std::size_t i = first; i < past && i < paras.size(); ++i) {
        auto& tabs = paras[i].tabs;
        const bool taken = std::ranges::any_of(tabs, [&](const auto& t) { return std::abs(t.pos - pos) < SAME_TAB; });
        if (taken || tabs.size() >= fonts::mtext::para::MAX_TABS) continue;
        const auto at = std::ranges::find_if(tabs, [&](const auto& t) { return t.pos > pos; });
        tabs.insert(at, {pos, kind});
    }
}

void Formatted::make_list(std::size_t start, std::size_t end, ListStyle style, double indent) {
    const double x = std::isfinite(indent) && indent > 0.0 ? std::min(indent, MAX_RULER) : DEFAULT_LIST_INDENT;
    const auto [first, past] = paras_of(start, end);
    const std::u32string old = ostrel::base::to_utf32(text);
    formats.resize(old.size());

    std::u32string out;
    std::vector<CharFmt> out_fmts;
    std::size_t para = 0;
    std::size_t begin = 0;
    while (true) {
        if (para >= first && para < past) {
            const CharFmt lead = begin < old.size() ? formats[begin] : old.empty() ? CharFmt{} : formats.back();
            const std::u32string label = ostrel::base::to_utf32(fonts::mtext::para::label(style, para - first)) + U'\t';
            out += label;
            out_fmts.insert(out_fmts.end(), label.size(), lead);
        }
        std::size_t stop = begin;
        while (stop < old.size() && old[stop] != '\n') ++stop;
        const std::size_t take = std::min(stop + 1, old.size());  // with its line feed
        out.append(old, begin, take - begin);
        out_fmts.insert(out_fmts.end(), formats.begin() + static_cast<std::ptrdiff_t>(begin),
                        formats.begin() + static_cast<std::ptrdiff_t>(take));
        if (stop >= old.size()) break;
        begin = stop + 1;
        ++para;
    }
    if (out.size() > MAX_CHARS) return;

    text = ostrel::base::to_utf8(out);
    formats = std::move(out_fmts);
    for (std::size_t i = first; i < past && i < paras.size(); ++i) paras[i] = list_props(x);
}

}  // namespace quorvane::engine::mtext_edit
