#include "quorvane/doc/store/handle.hpp"

#include <fmt/format.h>

#include "ostrel/base/white_space.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Handle> Handle::parse_hex(std::string_view text) {
    const std::string_view digits = ostrel::base::trim_unicode(text);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int d = hex_digit(c);
        if (d < 0) return std::nullopt;
        if (value > (UINT64_MAX >> 4)) return std::nullopt;  // a fifth nibble past 64 bits
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    return Handle{value};
}

std::string Handle::debug() const { return fmt::format("Handle({})", value); }

std::string Handle::hex() const { return fmt::format("{:X}", value); }

}  // namespace quorvane::doc

namespace quorvane::record {

using doc::Handle;

void Codec<Handle>::write(Writer& w, Handle v) { w.uinteger(v.value); }

json Codec<Handle>::to_value(Handle v) { return v.value; }

std::expected<Handle, Error> Codec<Handle>::read(const json& v) {
    if (v.is_number_unsigned()) return Handle{v.get<std::uint64_t>()};
    if (v.is_number_integer()) {
        const std::int64_t n = v.get<std::int64_t>();
        if (n < 0) return std::unexpected(err::invalid_value(v, "u64"));
        return Handle{static_cast<std::uint64_t>(n)};
    }
    return std::unexpected(err::invalid_type(v, "u64"));
}

}  // namespace quorvane::record
