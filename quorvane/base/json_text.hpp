// JSON text in and out for outside input. Parsing goes through a SAX handler so that a key
// given twice in one object is refused (the DOM keeps only the last one) and nesting depth
// is capped before it can exhaust the stack. Writing uses the program's one number form.
#pragma once

#include "quorvane/base/record_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace quorvane::json {

inline constexpr std::size_t DEFAULT_MAX_DEPTH = 128;

// What a key given twice in one object does: records refuse it, since two values
// for one field mean a damaged or hand-mangled record; a few data files that
// users edit by hand keep the last value, so a later override wins as they expect.
enum class RepeatedKeys { Refuse, LastWins };

// Parses one JSON text. Refuses malformed text ("... at line L column C"), a repeated key
// in one object ("duplicate field `k`", unless LastWins) and nesting deeper than max_depth.
std::expected<nlohmann::json, record::Error> parse(std::string_view text,
                                                   std::size_t max_depth = DEFAULT_MAX_DEPTH,
                                                   RepeatedKeys repeated = RepeatedKeys::Refuse);

// The text of s as a JSON string literal, quotes included. Bytes that are not valid UTF-8
// become U+FFFD so the output is always valid JSON.
std::string quote(std::string_view s);
void append_quoted(std::string& out, std::string_view s);

// Compact JSON text of a value: keys in the value's own order (byte order for
// nlohmann::json), numbers in the program's shortest form, non-finite numbers as null.
void append_value(std::string& out, const nlohmann::json& v);
std::string write(const nlohmann::json& v);

}  // namespace quorvane::json
