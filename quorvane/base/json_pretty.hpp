// Indented JSON text for files people may open and edit: settings, plot-style
// tables and plotter configurations. Each key and each array element stands on a
// line of its own, two blanks per level, "key": value, an empty array or object as
// [] or {}, and no line break after the last bracket. Numbers and strings are
// written as the compact writer of json_text.hpp writes them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace quorvane::json {

std::string write_pretty(const nlohmann::json& v);

}  // namespace quorvane::json
