#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>

#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/mtext_plain_lines.hpp"

namespace quorvane::fonts::mtext {

namespace {

// Lines with none of these keep their logical order (no digit or neutral shuffling).
bool has_rtl(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto ch = ostrel::base::utf8_at(text, pos);
        pos += ch.len;
        switch (u_charDirection(static_cast<UChar32>(ch.cp))) {
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC:
            case U_RIGHT_TO_LEFT_EMBEDDING:
            case U_RIGHT_TO_LEFT_OVERRIDE:
            case U_RIGHT_TO_LEFT_ISOLATE: return true;
            default: break;
        }
    }
    return false;
}

// Display order of items with the given levels (rule L2: from the highest level down to
// the lowest odd level, reverse every run at that level or above).
std::vector<std::size_t> visual_order(const std::vector<std::uint8_t>& levels) {
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (levels.empty()) return order;
    const std::uint8_t highest = *std::max_element(levels.begin(), levels.end());
    std::uint8_t lowest_odd = 0xFF;
    for (const auto l : levels) {
        if (l % 2 == 1) lowest_odd = std::min(lowest_odd, l);
    }
    if (lowest_odd == 0xFF) return order;
    for (int level = highest; level >= lowest_odd; --level) {
        std::size_t i = 0;
        while (i < order.size()) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return order;
}

void reorder_line(Line& line, std::uint8_t dir) {
    const auto chars = bidi::char_levels(line.text, dir);
    std::vector<std::uint8_t> levels;
    levels.reserve(line.items.size());
    for (const auto& item : line.items) levels.push_back(item.char_index < chars.size() ? chars[item.char_index] : 0);
    std::vector<Item> visual;
    visual.reserve(line.items.size());
    double x = 0.0;
    for (const auto i : visual_order(levels)) {
        visual.push_back(std::move(line.items[i]));
        visual.back().x = x;
        x += visual.back().width;
    }
    line.items = std::move(visual);
}

}  // namespace

void reorder_bidi(std::vector<Line>& lines) {
    std::size_t first = 0;
    while (first < lines.size()) {
        std::size_t end = first;
        while (end < lines.size() && lines[end].para == lines[first].para) ++end;
        std::uint8_t dir = bidi::AUTO;
        for (std::size_t i = first; i < end && dir == bidi::AUTO; ++i) {
            const auto d = bidi::base_rtl(std::string_view(lines[i].text));
            if (d == bidi::LTR || d == bidi::RTL) dir = d;
        }
        for (std::size_t i = first; i < end; ++i) {
            if (has_rtl(lines[i].text)) reorder_line(lines[i], dir);
        }
        first = end;
    }
}

}  // namespace quorvane::fonts::mtext
