// JSON text of the program's own data files (plot-style tables, plotter
// configurations), read as one document. Unlike the strict reader of
// quorvane/base/json_text.hpp, a key given twice in one object counts with its
// last value, as these files are documented to be read; nesting depth is
// still capped so hostile files cannot exhaust the stack.
#pragma once

#include <expected>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/record_errors.hpp"

namespace quorvane::doc {

// One JSON value with nothing after it but white space. Malformed text gives
// "... at line L column C".
std::expected<nlohmann::json, record::Error> parse_file_json(std::string_view text);

}  // namespace quorvane::doc
