#include "quorvane/doc/file_json.hpp"

#include <nlohmann/json.hpp>

#include "quorvane/base/json_text.hpp"

namespace quorvane::doc {

std::expected<nlohmann::json, record::Error> parse_file_json(std::string_view text) {
    return json::parse(text, json::DEFAULT_MAX_DEPTH, json::RepeatedKeys::LastWins);
}

}  // namespace quorvane::doc
