// Where the system variables that have no row of their own live: the drafting
// settings read and written field by field, the drawing's current colour, and
// the process-wide values no other module keeps yet.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "quorvane/engine/settings.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine::sysvars {

namespace settings_home {
// A variable read straight from a settings field (switches read 0 or 1).
std::optional<nlohmann::json> get(const Settings& st, std::string_view name);
}  // namespace settings_home

namespace process_home {
// The autosave backup flag.
bool isavebak();
void set_isavebak(bool on);
// The template a quick new drawing starts from; empty for none.
std::string qnewtemplate();
void set_qnewtemplate(std::string_view name);
}  // namespace process_home

// The drawing's current colour: "BYLAYER", "BYBLOCK", "1" to "255" or "RGB:r,g,b".
std::string current_color_text(const doc::Drawing& d);
// Makes a colour text (with or without "RGB:") or an index current; false when it is no colour.
bool set_current_color(doc::Drawing& d, const nlohmann::json& value);

}  // namespace quorvane::engine::sysvars
