#include "quorvane/base/record_errors.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/number_text.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace quorvane::record::err {

std::string unexpected(const nlohmann::json& got) {
    using T = nlohmann::json::value_t;
    switch (got.type()) {
        case T::null: return "null";
        case T::boolean: return fmt::format("boolean `{}`", got.get<bool>());
        case T::number_integer: return fmt::format("integer `{}`", got.get<std::int64_t>());
        case T::number_unsigned: return fmt::format("integer `{}`", got.get<std::uint64_t>());
        case T::number_float: return fmt::format("floating point `{}`", format_number(got.get<double>()));
        case T::string: return "string " + ::quorvane::json::quote(got.get_ref<const std::string&>());
        case T::array: return "sequence";
        case T::object: return "map";
        case T::binary: return "byte array";
        case T::discarded: break;
    }
    return "unexpected value";
}

std::string expected_one_of(std::span<const std::string_view> names) {
    if (names.empty()) return "there are no variants";
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string s = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) s += ", ";
        s += fmt::format("`{}`", names[i]);
    }
    return s;
}

Error missing_field(std::string_view name) { return {fmt::format("missing field `{}`", name)}; }

Error duplicate_field(std::string_view name) { return {fmt::format("duplicate field `{}`", name)}; }

Error unknown_variant(std::string_view got, std::span<const std::string_view> expected) {
    if (expected.empty()) return {fmt::format("unknown variant `{}`, there are no variants", got)};
    return {fmt::format("unknown variant `{}`, expected {}", got, expected_one_of(expected))};
}

Error invalid_type(const nlohmann::json& got, std::string_view expected) {
    return {fmt::format("invalid type: {}, expected {}", unexpected(got), expected)};
}

Error invalid_value(const nlohmann::json& got, std::string_view expected) {
    return {fmt::format("invalid value: {}, expected {}", unexpected(got), expected)};
}

Error invalid_length(std::size_t len, std::string_view expected) {
    return {fmt::format("invalid length {}, expected {}", len, expected)};
}

Error untagged_mismatch(std::string_view enum_name) {
    return {fmt::format("data did not match any variant of untagged enum {}", enum_name)};
}

Error custom(std::string text) { return {std::move(text)}; }

}  // namespace quorvane::record::err
