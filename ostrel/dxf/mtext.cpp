#include "ostrel/dxf/mtext.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/unescape.hpp"

namespace ostrel::dxf::mtext {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_surrogate(std::uint16_t v) { return v >= 0xD800 && v <= 0xDFFF; }

}  // namespace

std::optional<std::uint16_t> hex4(std::string_view text, std::size_t pos) {
    if (pos > text.size() || text.size() - pos < 4) return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = pos; i < pos + 4; ++i) {
        const int d = base::hex_value(text[i]);
        if (d < 0) return std::nullopt;
        v = v << 4 | static_cast<unsigned>(d);
    }
    return static_cast<std::uint16_t>(v);
}

void push_literal(std::string& out, char32_t c) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    base::append_utf8(out, c);
}

CowText unescape_codes(std::string_view s) {
    if (!has_escape(s)) return CowText::borrowed(s);
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t slash = s.find('\\', pos);
        if (slash == std::string_view::npos) {
            out += s.substr(pos);
            break;
        }
        out += s.substr(pos, slash - pos);
        pos = slash;
        const auto rest = s.substr(pos);
        if (rest.starts_with("\\M+") && rest.size() >= 8 && rest[3] >= '0' && rest[3] <= '9' && hex4(s, pos + 4)) {
            push_literal(out, mif_escape_at(s, pos).value_or(kReplacement));
            pos += 8;
            continue;
        }
        if (rest.starts_with("\\U+")) {
            if (const auto v = hex4(s, pos + 3)) {
                char32_t c = *v;
                std::size_t used = 7;
                if (*v >= 0xD800 && *v <= 0xDBFF) {
                    const auto low = s.substr(pos + 7).starts_with("\\U+") ? hex4(s, pos + 10) : std::nullopt;
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        c = 0x10000 + ((char32_t{*v} - 0xD800) << 10) + (*low - 0xDC00);
                        used = 14;
                    } else {
                        c = kReplacement;
                    }
                } else if (is_surrogate(*v)) {
                    c = kReplacement;
                }
                push_literal(out, c);
                pos += used;
                continue;
            }
        }
        // Any other backslash keeps the character after it: "\\U+0041" stays.
        const std::size_t n = pos + 1 < s.size() ? 1 + base::utf8_at(s, pos + 1).len : 1;
        out += s.substr(pos, n);
        pos += n;
    }
    return CowText::owned(std::move(out));
}

}  // namespace ostrel::dxf::mtext
