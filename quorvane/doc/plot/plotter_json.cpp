// The plotter configuration file.

#include "quorvane/base/json_pretty.hpp"
#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/store/file_json.hpp"
#include "quorvane/doc/plot/plotter.hpp"

namespace quorvane::doc::plotter {
namespace {

constexpr VersionedFile FILE_KIND{.what = "plotter configuration",
                                  .marker = "quorvanePlotter",
                                  .version = 1,
                                  .max_bytes = MAX_FILE_BYTES};

}  // namespace

std::string PlotterConfig::to_file_text() const {
    nlohmann::json v = record::to_value(sanitized());
    v[std::string(FILE_KIND.marker)] = FILE_KIND.version;
    return ::quorvane::json::write_pretty(v);
}

std::expected<PlotterConfig, DocError> PlotterConfig::from_file_text(std::string_view text) {
    auto config = read_versioned_file<PlotterConfig>(text, FILE_KIND);
    if (!config) return config;
    PlotterConfig clean = config->sanitized();
    if (clean.name.empty()) return std::unexpected(DocError::other("the plotter configuration has no name"));
    return clean;
}

}  // namespace quorvane::doc::plotter
