// Pieces shared by the .lin and .pat parsers: splitting the file into numbered
// lines, and the character tests both formats use.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ostrel::linpat::detail {

struct Line {
    std::size_t number = 0;  // from 1
    std::string_view text;   // without its LF and the CR before it
};

// The lines of a definition file, after the U+FEFF marks at its start.
std::vector<Line> split_lines(std::string_view text);
bool is_control(char32_t c);
bool has_control(std::string_view s);

}  // namespace ostrel::linpat::detail
