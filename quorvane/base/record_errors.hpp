// The error texts that record readers quote. One place renders them, so that every
// record, setting and automation reply words a refusal the same way, e.g.
// "missing field `x`", "unknown variant `X`, expected one of `a`, `b`",
// "invalid type: integer `3`, expected a string", "invalid length 2, expected struct Vec2 with 3 elements".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <span>
#include <string>
#include <string_view>

namespace quorvane::record {

// A refused JSON input. message() is a complete text that can be shown to the user.
struct Error {
    std::string text;
    const std::string& message() const { return text; }
    bool operator==(const Error&) const = default;
};

namespace err {

// How an unexpected value is named in the texts: "integer `3`", "floating point `2.0`",
// "string \"a\"", "boolean `true`", "null", "sequence", "map".
std::string unexpected(const nlohmann::json& got);

Error missing_field(std::string_view name);
Error duplicate_field(std::string_view name);
Error unknown_variant(std::string_view got, std::span<const std::string_view> expected);
Error invalid_type(const nlohmann::json& got, std::string_view expected);
Error invalid_value(const nlohmann::json& got, std::string_view expected);
Error invalid_length(std::size_t len, std::string_view expected);
Error untagged_mismatch(std::string_view enum_name);
Error custom(std::string text);

// "one of `a`, `b`", "`a` or `b`", "`a`", or "there are no variants" when the list is empty.
std::string expected_one_of(std::span<const std::string_view> names);

}  // namespace err
}  // namespace quorvane::record
