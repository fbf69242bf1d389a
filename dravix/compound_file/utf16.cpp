#include "dravix/compound_file/utf16.hpp"

#include "ostrel/base/utf8.hpp"

namespace dravix {

std::string utf16le_to_utf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    std::size_t n = bytes.size() / 2;
    auto unit = [&](std::size_t i) { return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    for (std::size_t i = 0; i < n; ++i) {
        char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            ostrel::base::append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            ostrel::base::append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? U'\uFFFD' : char32_t(u));
        }
    }
    return out;
}

std::vector<std::uint16_t> utf8_to_utf16(std::string_view text) {
    std::vector<std::uint16_t> out;
    for (char32_t cp : ostrel::base::code_points(text)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

}  // namespace dravix
