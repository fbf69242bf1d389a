#include "ostrel/dxf/unescape.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/codepage.hpp"

namespace ostrel::dxf {

namespace {

std::optional<std::uint16_t> hex4_at(std::string_view t, std::size_t pos) {
    if (pos + 4 > t.size()) return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = pos; i < pos + 4; ++i) {
        const int d = base::hex_value(t[i]);
        if (d < 0) return std::nullopt;
        v = v << 4 | static_cast<unsigned>(d);
    }
    return static_cast<std::uint16_t>(v);
}

bool starts_at(std::string_view t, std::size_t pos, std::string_view what) {
    return t.substr(pos, what.size()) == what;
}

}  // namespace

bool has_escape(std::string_view text) {
    for (std::size_t pos = text.find('\\'); pos != std::string_view::npos; pos = text.find('\\', pos + 1))
        if (starts_at(text, pos, "\\U+") || starts_at(text, pos, "\\M+")) return true;
    return false;
}

std::optional<std::uint16_t> escape_at(std::string_view text, std::size_t pos) {
    if (!starts_at(text, pos, "\\U+")) return std::nullopt;
    return hex4_at(text, pos + 3);
}

std::optional<char32_t> mif_escape_at(std::string_view text, std::size_t pos) {
    if (!starts_at(text, pos, "\\M+") || pos + 8 > text.size()) return std::nullopt;
    const auto bytes = hex4_at(text, pos + 4);
    if (!bytes) return std::nullopt;
    return codepage::mif_char(text[pos + 3], static_cast<std::uint8_t>(*bytes >> 8),
                              static_cast<std::uint8_t>(*bytes & 0xFF));
}

void unescape_found(std::string_view text, std::string& out) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t slash = text.find('\\', pos);
        if (slash == std::string_view::npos) {
            out += text.substr(pos);
            return;
        }
        out += text.substr(pos, slash - pos);
        pos = slash;
        if (auto c = mif_escape_at(text, pos)) {
            base::append_utf8(out, *c);
            pos += 8;
            continue;
        }
        if (auto v = escape_at(text, pos)) {
            if (*v < 0xD800 || *v > 0xDFFF) {
                base::append_utf8(out, *v);
                pos += 7;
                continue;
            }
            if (*v <= 0xDBFF) {
                const auto low = escape_at(text, pos + 7);
                if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                    base::append_utf8(out, 0x10000 + ((char32_t{*v} - 0xD800) << 10) + (*low - 0xDC00));
                    pos += 14;
                    continue;
                }
            }
        }
        out += '\\';
        ++pos;
    }
}

std::string unescape_found(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    unescape_found(text, out);
    return out;
}

}  // namespace ostrel::dxf
