#include "ostrel/base/white_space.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"

namespace ostrel::base {

bool is_unicode_space(char32_t cp) {
    if (cp >= 0x09 && cp <= 0x0D) return true;
    switch (cp) {
        case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

namespace {

bool is_cont(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string_view trim_start_unicode(std::string_view s) {
    while (!s.empty()) {
        const Utf8Char ch = utf8_at(s, 0);
        if (!is_unicode_space(ch.cp)) break;
        s.remove_prefix(ch.len);
    }
    return s;
}

}  // namespace

std::string_view trim_end_unicode(std::string_view s) {
    while (!s.empty()) {
        const auto last = static_cast<unsigned char>(s.back());
        if (last < 0x80) {
            if (!is_unicode_space(last)) break;
            s.remove_suffix(1);
            continue;
        }
        // Step back to the lead byte of the last sequence (at most 4 bytes).
        std::size_t start = s.size() - 1;
        while (start > 0 && s.size() - start < 4 && is_cont(static_cast<unsigned char>(s[start]))) --start;
        const Utf8Char ch = utf8_at(s, start);
        if (start + ch.len != s.size() || !is_unicode_space(ch.cp)) break;
        s.remove_suffix(ch.len);
    }
    return s;
}

std::string_view trim_unicode(std::string_view s) {
    // Most values are plain ASCII: strip ASCII blanks, and only when a non-ASCII
    // byte is left at an end is the Unicode walk needed. The white space below
    // 0x80 is TAB to CR and the space.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    if (s.empty() || (static_cast<unsigned char>(s.front()) < 0x80 && static_cast<unsigned char>(s.back()) < 0x80))
        return s;
    return trim_end_unicode(trim_start_unicode(s));
}

std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace ostrel::base
