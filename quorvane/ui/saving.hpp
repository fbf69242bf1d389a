// Writing a drawing from the interface and asking what a save would leave out.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::ui::saving {

// Record type -> how many records a save to `path` would leave out; empty when none.
// The format comes from the extension (none counts as DXF), the release from the drawing.
std::map<std::string, std::uint64_t> loss_on_save(const doc::Drawing& drawing, const std::string& path);
// The drawing as DXF text of its own release.
std::expected<std::string, std::string> dxf_text(const doc::Drawing& drawing);
// Writes the drawing as DXF of its own release through the atomic writer.
std::expected<void, std::string> write_dxf(const doc::Drawing& drawing, const std::string& path);
// The first eight "count name" items, names cut to 40 characters, then "{n} more types".
std::string summary(const std::map<std::string, std::uint64_t>& lost);

}  // namespace quorvane::ui::saving
