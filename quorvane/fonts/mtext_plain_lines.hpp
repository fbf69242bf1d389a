// The lines of the plain multiline layout (contents without paragraph codes, tabs or
// columns): words wrapped at the reference width with runs of spaces counted once, Thai
// words cut where they are too wide, and lines holding right-to-left text reordered
// into display order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/fonts/mtext_parse.hpp"

namespace quorvane::fonts::mtext {

// One placed element of a line: a segment, or a space when `seg` is empty.
struct Item {
    std::optional<Seg> seg;
    std::size_t fmt = 0;
    double x = 0.0;
    double width = 0.0;
    std::size_t char_index = 0;  // first character of the item in the line's text
};

struct Line {
    std::vector<Item> items;
    std::string text;
    double width = 0.0;   // the x after the last item
    double height = 0.0;  // the largest format height of its segments
    std::size_t chars = 0;
    std::size_t para = 0;
};

// Breaks the parsed items into lines at the reference width r (0: no wrapping).
std::vector<Line> build_lines(const Parsed& parsed, double r);

// Puts the items of every line that holds right-to-left text into display order, with
// each paragraph's direction taken from its first line that has one.
void reorder_bidi(std::vector<Line>& lines);

}  // namespace quorvane::fonts::mtext
