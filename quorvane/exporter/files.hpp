// Saving, exporting and plotting straight to a file. The bytes are made in
// full first and then written through the atomic writer (temporary file in
// the same folder, flush, rename), so a failed save or export never leaves a
// half-written file in place of the old one.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/save.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter {

// Each gives the output's warnings (empty for a complete file).
using Written = std::expected<std::vector<std::string>, io::IoError>;

Written save_file(const doc::Drawing& drawing, const std::filesystem::path& path, const SaveOptions& options);
Written export_file(const doc::Drawing& drawing, const std::filesystem::path& path,
                    const std::optional<geom::Bounds2>& window);
Written plot_file(const doc::Drawing& drawing, const doc::Space& space, const nlohmann::json& request,
                  const std::filesystem::path& path);

}  // namespace quorvane::exporter
