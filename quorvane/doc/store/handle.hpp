// Object identifiers of a drawing.
//
// Every object a drawing holds (entities, and the records kept from files)
// is named by a 64-bit handle. Handles are written in hexadecimal in files and
// typed by users in that form, but they are compared, ordered and hashed as
// plain numbers; their JSON form is the number itself.
#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"

namespace quorvane::record {
class Writer;
}

namespace quorvane::doc {

struct Handle {
    std::uint64_t value = 0;

    constexpr Handle() = default;
    constexpr explicit Handle(std::uint64_t v) : value(v) {}

    // Reads hexadecimal digits (leading zeros allowed) with white space around
    // them; a sign, a "0x" prefix, inner blanks or more than 64 bits give none.
    static std::optional<Handle> parse_hex(std::string_view text);

    // "Handle(255)": the form error messages show.
    std::string debug() const;

    // Upper-case hexadecimal without leading zeros, as files write it.
    std::string hex() const;

    constexpr auto operator<=>(const Handle&) const = default;
};

}  // namespace quorvane::doc

template <>
struct std::hash<quorvane::doc::Handle> {
    std::size_t operator()(const quorvane::doc::Handle& h) const noexcept {
        return std::hash<std::uint64_t>{}(h.value);
    }
};

// A JSON number: the value as a non-negative integer, not hexadecimal text.
template <>
struct quorvane::record::Codec<quorvane::doc::Handle> {
    static void write(record::Writer& w, quorvane::doc::Handle v);
    static nlohmann::json to_value(quorvane::doc::Handle v);
    static std::expected<quorvane::doc::Handle, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, quorvane::doc::Handle) { return true; }
};
