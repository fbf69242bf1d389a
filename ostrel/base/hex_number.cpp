#include "ostrel/base/hex_number.hpp"

#include "ostrel/base/ascii.hpp"

namespace ostrel::base {

std::optional<std::uint64_t> parse_hex_u64(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        const int d = hex_value(c);
        if (d < 0 || value > (UINT64_MAX >> 4)) return std::nullopt;
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    return value;
}

}  // namespace ostrel::base
