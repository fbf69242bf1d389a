// What the plot command runs: a space (model space or one layout) plotted to
// PDF, PNG or SVG from a JSON request whose "output" picks the kind and whose
// other keys are the plot options.
#pragma once

#include <expected>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/output.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter::plotter {

std::expected<Output, io::IoError> plot(const doc::Drawing& drawing, const doc::Space& space,
                                        const nlohmann::json& request);
std::expected<Output, io::IoError> svg(const doc::Drawing& drawing, const doc::Space& space,
                                       const nlohmann::json& request);

}  // namespace quorvane::exporter::plotter
