#include "dravix/types/code_page.hpp"

#include <optional>

#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/whatwg_encoding.hpp"

namespace dravix {
namespace {

using ostrel::dxf::whatwg::Encoding;

enum class Unicode { Utf8, Utf16Le, Utf16Be };

struct Choice {
    std::optional<Encoding> legacy;
    Unicode unicode = Unicode::Utf8;
};

Choice choose(std::uint16_t code_page) {
    switch (code_page) {
        case 866: return {Encoding::Ibm866};
        case 874: return {Encoding::Windows874};
        case 932: return {Encoding::ShiftJis};
        case 936: return {Encoding::Gbk};
        case 949: return {Encoding::EucKr};
        case 950: return {Encoding::Big5};
        case 1200: return {std::nullopt, Unicode::Utf16Le};
        case 1201: return {std::nullopt, Unicode::Utf16Be};
        case 1250: return {Encoding::Windows1250};
        case 1251: return {Encoding::Windows1251};
        case 1253: return {Encoding::Windows1253};
        case 1254: return {Encoding::Windows1254};
        case 1255: return {Encoding::Windows1255};
        case 1256: return {Encoding::Windows1256};
        case 1257: return {Encoding::Windows1257};
        case 1258: return {Encoding::Windows1258};
        case 65001: return {std::nullopt, Unicode::Utf8};
        default: return {Encoding::Windows1252};
    }
}

std::string decode_utf16(std::span<const std::uint8_t> b, bool little) {
    std::string out;
    std::size_t n = b.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        return little ? (b[2 * i] | b[2 * i + 1] << 8) : (b[2 * i] << 8 | b[2 * i + 1]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            ostrel::base::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            ostrel::base::append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? U'\uFFFD' : u);
        }
    }
    if (b.size() % 2) ostrel::base::append_utf8(out, U'\uFFFD');
    return out;
}

std::string decode_utf8(std::span<const std::uint8_t> b) {
    std::string out;
    std::string_view s(reinterpret_cast<const char*>(b.data()), b.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = ostrel::base::utf8_at(s, i);
        ostrel::base::append_utf8(out, c.cp);
        i += c.len;
    }
    return out;
}

void put_utf16(std::vector<std::uint8_t>& out, char32_t cp, bool little) {
    auto unit = [&](std::uint16_t u) {
        auto hi = static_cast<std::uint8_t>(u >> 8), lo = static_cast<std::uint8_t>(u);
        out.push_back(little ? lo : hi);
        out.push_back(little ? hi : lo);
    };
    if (cp >= 0x10000) {
        cp -= 0x10000;
        unit(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
        unit(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        unit(static_cast<std::uint16_t>(cp));
    }
}

}  // namespace

std::string decode_utf16le(std::span<const std::uint8_t> bytes) { return decode_utf16(bytes, true); }

std::string decode_code_page(std::span<const std::uint8_t> bytes, std::uint16_t code_page) {
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return decode_utf8(bytes.subspan(3));
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return decode_utf16(bytes.subspan(2), true);
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return decode_utf16(bytes.subspan(2), false);
    Choice c = choose(code_page);
    if (!c.legacy) {
        if (c.unicode == Unicode::Utf8) return decode_utf8(bytes);
        return decode_utf16(bytes, c.unicode == Unicode::Utf16Le);
    }
    std::string out;
    ostrel::dxf::whatwg::decode(*c.legacy, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, out);
    return out;
}

std::vector<std::uint8_t> encode_code_page(std::string_view text, std::uint16_t code_page) {
    Choice c = choose(code_page);
    std::vector<std::uint8_t> out;
    if (!c.legacy && c.unicode == Unicode::Utf8) return {text.begin(), text.end()};
    std::string bytes;
    for (char32_t cp : ostrel::base::code_points(text)) {
        if (!c.legacy) {
            put_utf16(out, cp, c.unicode == Unicode::Utf16Le);
            continue;
        }
        bytes.clear();
        if (!ostrel::dxf::whatwg::encode(*c.legacy, cp, bytes)) bytes = "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

}  // namespace dravix
