#include "quorvane/doc/entities/mtext_literal.hpp"

namespace quorvane::doc {

// Every character that needs care is ASCII, and no byte of a multi-byte UTF-8
// sequence is ASCII, so a byte walk treats each scalar value as a whole.
std::string mtext_literal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\n': out += "\\P"; break;
            case '\r': break;
            case '\\': out += "\\\\"; break;
            case '{': out += "\\{"; break;
            case '}': out += "\\}"; break;
            default: out += c; break;
        }
    }
    return out;
}

}  // namespace quorvane::doc
