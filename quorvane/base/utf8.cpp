#include "quorvane/base/utf8.hpp"

namespace quorvane {

Utf8Char utf8_at(std::string_view s, std::size_t pos) {
    constexpr Utf8Char bad{U'\uFFFD', 1};
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[pos + k]); };
    const unsigned c = byte(0);
    if (c < 0x80) return {c, 1};
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4 || pos + n > s.size()) return bad;
    char32_t cp = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return bad;
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < LEAST[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return bad;
    return {cp, n};
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
    auto put = [&](unsigned v) { out += static_cast<char>(v); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

std::size_t utf8_length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8_at(s, i).len) ++count;
    return count;
}

std::string_view utf8_prefix(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (; i < s.size() && n > 0; --n) i += utf8_at(s, i).len;
    return s.substr(0, i);
}

std::string_view utf8_prefix_bytes(std::string_view s, std::size_t max_bytes) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = utf8_at(s, i).len;
        if (i + len > max_bytes) break;
        i += len;
    }
    return s.substr(0, i);
}

bool utf8_valid(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const Utf8Char c = utf8_at(s, pos);
        if (c.cp == 0xFFFD && c.len == 1) return false;  // a stray byte, not an encoded U+FFFD
        pos += c.len;
    }
    return true;
}

std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const Utf8Char c = utf8_at(s, pos);
        if (c.cp == 0xFFFD && c.len == 1) append_utf8(out, c.cp);
        else out.append(s.substr(pos, c.len));
        pos += c.len;
    }
    return out;
}

}  // namespace quorvane
