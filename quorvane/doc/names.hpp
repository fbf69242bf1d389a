// Comparison of record names. Names of layers, linetypes, styles, layouts and
// blocks match ignoring ASCII letter case only: other bytes, those of non-ASCII
// characters included, must be equal as they are.
#pragma once

#include <string_view>

namespace quorvane::doc {

constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool names_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

}  // namespace quorvane::doc
