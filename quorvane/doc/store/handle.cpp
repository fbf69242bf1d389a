#include "quorvane/doc/store/handle.hpp"

#include <fmt/format.h>

#include "ostrel/base/hex_number.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {

std::optional<Handle> Handle::parse_hex(std::string_view text) {
    const auto value = ostrel::base::parse_hex_u64(ostrel::base::trim_unicode(text));
    if (!value) return std::nullopt;
    return Handle{*value};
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
