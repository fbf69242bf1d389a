#include "quorvane/base/unicode_props.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "quorvane/base/unicode_props_data.hpp"

#include <algorithm>

namespace quorvane {
namespace {

bool in_ranges(std::span<const unicode_data::CodeRange> ranges, char32_t c) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                               [](char32_t v, const unicode_data::CodeRange& r) { return v < r.first; });
    return it != ranges.begin() && c <= std::prev(it)->last;
}

template <class Entry>
const Entry* find_mapping(std::span<const Entry> table, char32_t c) {
    auto it = std::lower_bound(table.begin(), table.end(), c,
                               [](const Entry& e, char32_t v) { return e.from < v; });
    return it != table.end() && it->from == c ? &*it : nullptr;
}

void append_lower(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += ostrel::base::ascii_lower(static_cast<char>(c));
    } else if (const auto* e = find_mapping(unicode_data::LOWER_EXPANDED, c)) {
        for (char32_t t : e->to)
            if (t != 0) ostrel::base::append_utf8(out, t);
    } else if (const auto* m = find_mapping(unicode_data::LOWER, c)) {
        ostrel::base::append_utf8(out, m->to);
    } else {
        ostrel::base::append_utf8(out, c);
    }
}

}  // namespace

bool is_alphabetic(char32_t c) { return in_ranges(unicode_data::ALPHABETIC, c); }

bool is_numeric(char32_t c) { return in_ranges(unicode_data::NUMERIC, c); }

std::string to_lower_full(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(text, i);
        if (ch.cp == U'\uFFFD' && ch.len == 1) {
            out += text[i];  // not UTF-8: kept byte for byte
        } else {
            append_lower(out, ch.cp);
        }
        i += ch.len;
    }
    return out;
}

}  // namespace quorvane
