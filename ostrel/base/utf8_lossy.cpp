#include "ostrel/base/utf8_lossy.hpp"

#include "ostrel/base/utf8.hpp"

namespace ostrel::base {

std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const Utf8Char c = utf8_at(s, pos);
        if (c.cp == 0xFFFD && c.len == 1) append_utf8(out, c.cp);  // a stray byte, not an encoded U+FFFD
        else out.append(s.substr(pos, c.len));
        pos += c.len;
    }
    return out;
}

}  // namespace ostrel::base
