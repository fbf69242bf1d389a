// Helpers shared by the codec's tests: byte views of literal texts, and a
// small builder of binary DXF data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/reader.hpp"

namespace ostrel::dxf::test {

inline std::span<const std::byte> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

// Parses with a generous limit; the caller keeps the text alive.
inline std::expected<TagList, DxfError> parse(std::string_view s, std::uint64_t limit = 1000) {
    return parse_with_limit(bytes_of(s), limit);
}

// Binary DXF data, group codes in the 2-byte form unless one_byte is set.
struct BinaryBuilder {
    bool one_byte = false;
    std::string data;

    BinaryBuilder& code(int c) {
        if (one_byte && c >= 0 && c < 255) {
            data += static_cast<char>(c);
        } else {
            if (one_byte) data += '\xFF';
            le(static_cast<std::uint16_t>(static_cast<std::int16_t>(c)));
        }
        return *this;
    }
    template <class T>
    BinaryBuilder& le(T v) {
        char buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        data.append(buf, sizeof(T));
        return *this;
    }
    BinaryBuilder& text(int c, std::string_view s) {
        code(c);
        data += s;
        data += '\0';
        return *this;
    }
    // With the sentinel in front.
    std::string file() const { return std::string(kBinarySentinel) + data; }
};

}  // namespace ostrel::dxf::test
