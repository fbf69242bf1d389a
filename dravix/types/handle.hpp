// Object identifiers of a codec drawing. Every table record, entity and object
// carries one; 0 means "none". Handles compare, order and hash by value, and their
// text form is the one the codec's messages and diagnostics print.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace dravix {

struct Handle {
    std::uint64_t value = 0;

    constexpr Handle() = default;
    constexpr explicit Handle(std::uint64_t v) : value(v) {}

    constexpr bool is_null() const { return value == 0; }
    constexpr explicit operator bool() const { return value != 0; }
    constexpr auto operator<=>(const Handle&) const = default;

    // "0x" then upper-case hexadecimal digits without padding: 0x0, 0x1F.
    std::string text() const;
};

// "0x" and upper-case hexadecimal digits of a raw value.
std::string hex_text(std::uint64_t value);

}  // namespace dravix

template <>
struct std::hash<dravix::Handle> {
    std::size_t operator()(dravix::Handle h) const noexcept { return std::hash<std::uint64_t>{}(h.value); }
};
