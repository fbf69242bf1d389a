// The plotter configuration file.

#include "quorvane/base/json_pretty.hpp"
#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/file_json.hpp"
#include "quorvane/doc/plotter.hpp"

#include <fmt/format.h>

namespace quorvane::doc::plotter {
namespace {

constexpr std::string_view FILE_MARKER = "quorvanePlotter";
constexpr std::uint64_t FILE_VERSION = 1;

// The marker's value: a whole number written without fraction or exponent, not negative.
std::optional<std::uint64_t> file_version(const nlohmann::json& doc) {
    if (!doc.is_object()) return std::nullopt;
    auto it = doc.find(FILE_MARKER);
    if (it == doc.end()) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return it->get<std::uint64_t>();
    return std::nullopt;
}

}  // namespace

std::string PlotterConfig::to_file_text() const {
    nlohmann::json v = record::to_value(sanitized());
    v[std::string(FILE_MARKER)] = FILE_VERSION;
    return ::quorvane::json::write_pretty(v);
}

std::expected<PlotterConfig, std::string> PlotterConfig::from_file_text(std::string_view text) {
    if (text.size() > MAX_FILE_BYTES) return std::unexpected("the plotter configuration file is too large");
    // A key given twice counts with its last value, as these files are documented to be read.
    auto doc = parse_file_json(text);
    if (!doc) return std::unexpected("not a Quorvane plotter configuration: " + doc.error().message());
    const auto version = file_version(*doc);
    if (!version) return std::unexpected(fmt::format("not a Quorvane plotter configuration (no `{}`)", FILE_MARKER));
    if (*version == 0) return std::unexpected("plotter configuration format version 0 is not one this Quorvane reads");
    if (*version > FILE_VERSION)
        return std::unexpected(
            fmt::format("plotter configuration format version {} is newer than this Quorvane reads", *version));
    auto config = record::read<PlotterConfig>(*doc);
    if (!config) return std::unexpected("bad plotter configuration: " + config.error().message());
    PlotterConfig clean = config->sanitized();
    if (clean.name.empty()) return std::unexpected("the plotter configuration has no name");
    return clean;
}

}  // namespace quorvane::doc::plotter
