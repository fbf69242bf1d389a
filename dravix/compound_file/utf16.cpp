#include "dravix/compound_file/utf16.hpp"

#include "ostrel/base/utf8.hpp"

namespace dravix {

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
