#include "quorvane/base/unicode_space.hpp"

#include <cstddef>
#include <cstdint>

namespace quorvane {

bool is_unicode_space(char32_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    switch (c) {
        case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Every white-space code point is at most three bytes long, so decoding up to
// three bytes is enough; anything else counts as a non-space.
bool space_at_front(std::string_view s, std::size_t& len) {
    auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        len = 1;
        return is_unicode_space(b0);
    }
    auto cont = [&](std::size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
    };
    if ((b0 & 0xE0) == 0xC0 && cont(1)) {
        char32_t c = (char32_t(b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[1]) & 0x3F);
        len = 2;
        return c >= 0x80 && is_unicode_space(c);
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        char32_t c = (char32_t(b0 & 0x0F) << 12) |
                     (char32_t(static_cast<unsigned char>(s[1]) & 0x3F) << 6) |
                     (static_cast<unsigned char>(s[2]) & 0x3F);
        len = 3;
        return c >= 0x800 && is_unicode_space(c);
    }
    return false;
}

// Walks back over continuation bytes to the lead byte of the last code point.
bool space_at_back(std::string_view s, std::size_t& len) {
    std::size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 3 &&
           (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) {
        --start;
    }
    std::size_t n = 0;
    if (!space_at_front(s.substr(start), n) || start + n != s.size()) return false;
    len = n;
    return true;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty() && space_at_front(text, n)) text.remove_prefix(n);
    while (!text.empty() && space_at_back(text, n)) text.remove_suffix(n);
    return text;
}

}  // namespace quorvane
