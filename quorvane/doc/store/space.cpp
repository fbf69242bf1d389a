#include "quorvane/doc/store/space.hpp"

#include <fmt/format.h>

namespace quorvane::doc {

namespace {

// Quoted, with backslash escapes for quotes, backslashes and control characters.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::string Space::debug() const {
    if (!layout) return "Model";
    return "Paper(" + quoted(*layout) + ")";
}

}  // namespace quorvane::doc
