// Checking and reading one request line of the control protocol: UTF-8, not
// HTTP, exactly one JSON object, a string `method`, an `id` of bounded size, the
// control token compared in constant time, and the parameters. Every refusal
// carries the reply text; the refusals of the line itself end the connection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace quorvane::control_server {

inline constexpr std::size_t MAX_ID_BYTES = 4096;
// Deeper JSON is refused before it is read, so that no line can exhaust the stack.
inline constexpr std::size_t MAX_JSON_DEPTH = 512;

struct ParsedLine {
    std::string method;
    nlohmann::json params;
    nlohmann::json id;
};

// A refusal ends the connection. `id` and `status` are present for the token and
// `params` refusals only.
struct Refusal {
    std::string error;
    std::optional<nlohmann::json> id;
    std::optional<std::string> status;

    nlohmann::json reply() const;
};

struct Skip {};  // an empty or all-white line: no reply

using LineOutcome = std::variant<Skip, ParsedLine, Refusal>;

LineOutcome parse_line(std::string_view line, std::string_view token);

bool looks_like_http(std::string_view line);
bool same_token(std::string_view given, std::string_view expected);

}  // namespace quorvane::control_server
