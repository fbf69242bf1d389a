#include "quorvane/doc/store/file_json.hpp"

#include <optional>

#include <nlohmann/json.hpp>

#include "quorvane/base/json_text.hpp"

namespace quorvane::doc {
namespace {

// The marker's value: a whole number written without fraction or exponent, not negative.
std::optional<std::uint64_t> file_version(const nlohmann::json& doc, std::string_view marker) {
    if (!doc.is_object()) return std::nullopt;
    auto it = doc.find(marker);
    if (it == doc.end()) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return it->get<std::uint64_t>();
    return std::nullopt;
}

}  // namespace

std::expected<nlohmann::json, record::Error> parse_file_json(std::string_view text) {
    return json::parse(text, json::DEFAULT_MAX_DEPTH, json::RepeatedKeys::LastWins);
}

std::expected<nlohmann::json, DocError> parse_versioned_file(std::string_view text, const VersionedFile& file) {
    if (text.size() > file.max_bytes) return std::unexpected(DocError::other(fmt::format("the {} file is too large", file.what)));
    auto doc = parse_file_json(text);
    if (!doc) return std::unexpected(DocError::other(fmt::format("not a Quorvane {}: {}", file.what, doc.error().message())));
    const auto version = file_version(*doc, file.marker);
    if (!version) return std::unexpected(DocError::other(fmt::format("not a Quorvane {} (no `{}`)", file.what, file.marker)));
    if (*version == 0)
        return std::unexpected(DocError::other(fmt::format("{} format version 0 is not one this Quorvane reads", file.what)));
    if (*version > file.version)
        return std::unexpected(DocError::other(fmt::format("{} format version {} is newer than this Quorvane reads", file.what, *version)));
    return std::move(*doc);
}

}  // namespace quorvane::doc
