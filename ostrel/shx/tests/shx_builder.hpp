// Builds SHX font files in memory for tests: shape files, big fonts and unicode
// fonts, with or without a font-info record. Offsets and counts can be forced
// so that damaged files are as easy to make as sound ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::shx::testing {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

inline void put_text(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// One definition: the shape's name, its NUL, then the program bytes.
inline Bytes definition(std::string_view name, const Bytes& program) {
    Bytes d;
    put_text(d, name);
    d.push_back(0);
    d.insert(d.end(), program.begin(), program.end());
    return d;
}

struct Entry {
    std::uint16_t code = 0;
    Bytes def;  // the raw definition bytes (see definition())
};

// A shape program entry named after its code.
inline Entry glyph_entry(std::uint16_t code, Bytes program) {
    return {code, definition("s" + std::to_string(code), program)};
}

// The font-info record as a code-0 entry: name, then the value bytes.
inline Entry info(std::string_view name, Bytes values) { return {0, definition(name, values)}; }

inline Bytes shape_file(const std::vector<Entry>& entries, std::string_view version = "1.0") {
    Bytes b;
    put_text(b, "AutoCAD-86 shapes ");
    put_text(b, version);
    put_text(b, "\r\n\x1a");
    put16(b, 1);
    put16(b, 255);
    put16(b, static_cast<std::uint32_t>(entries.size()));
    for (const auto& e : entries) {
        put16(b, e.code);
        put16(b, static_cast<std::uint32_t>(e.def.size()));
    }
    for (const auto& e : entries) b.insert(b.end(), e.def.begin(), e.def.end());
    return b;
}

using Ranges = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// A big font; the two index counts and the range count default to the real ones.
inline Bytes big_font(const Ranges& ranges, const std::vector<Entry>& entries,
                      std::optional<std::uint16_t> count_a = std::nullopt,
                      std::optional<std::uint16_t> count_b = std::nullopt,
                      std::optional<std::uint16_t> range_count = std::nullopt) {
    Bytes b;
    put_text(b, "AutoCAD-86 bigfont 1.0\r\n\x1a");
    auto n = static_cast<std::uint16_t>(entries.size());
    put16(b, count_a.value_or(n));
    put16(b, count_b.value_or(n));
    put16(b, range_count.value_or(static_cast<std::uint16_t>(ranges.size())));
    for (auto [lo, hi] : ranges) {
        put16(b, lo);
        put16(b, hi);
    }
    std::uint32_t offset = static_cast<std::uint32_t>(b.size() + 8 * entries.size());
    for (const auto& e : entries) {
        put16(b, e.code);
        put16(b, static_cast<std::uint32_t>(e.def.size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(e.def.size());
    }
    for (const auto& e : entries) b.insert(b.end(), e.def.begin(), e.def.end());
    return b;
}

// A unicode font: the font-info record (name, NUL, values) then the records.
inline Bytes uni_font(std::string_view name, const Bytes& values, const std::vector<Entry>& entries,
                      std::optional<std::uint32_t> record_count = std::nullopt) {
    Bytes b;
    put_text(b, "AutoCAD-86 unifont 1.0\r\n\x1a");
    put32(b, record_count.value_or(static_cast<std::uint32_t>(entries.size() + 1)));
    Bytes rec = definition(name, values);
    put16(b, static_cast<std::uint32_t>(rec.size()));
    b.insert(b.end(), rec.begin(), rec.end());
    for (const auto& e : entries) {
        put16(b, e.code);
        put16(b, static_cast<std::uint32_t>(e.def.size()));
        b.insert(b.end(), e.def.begin(), e.def.end());
    }
    return b;
}

}  // namespace ostrel::shx::testing
