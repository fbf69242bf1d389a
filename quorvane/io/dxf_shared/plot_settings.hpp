// The plot-settings groups of a LAYOUT (or PLOTSETTINGS) record, both ways:
// how a page setup's device, media and plot area are spelled in the groups,
// and how the groups read back into a page setup (paper size and rotation,
// margins, flags, scale, window and image origin). The writer of the LAYOUT
// record and the reader's layout stage both go through these rules, so an
// unchanged page setup is written back with the same groups.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/plot/page_setup.hpp"

namespace quorvane::io::dxf_shared::plot_settings {

// The "2" group: trimmed, "none_device" for a blank or "none" device.
std::string device_text(std::string_view device);
// Whether the size in the media name's last brackets reads wider than tall.
bool media_is_landscape(std::string_view paper);
// The "4" group: the media name with its spaces as underscores.
std::string media_text(std::string_view paper);
// The "74" group: "display" 0, "extents" 1, "limits" 2, "window" 4, anything else 5.
std::int64_t plot_type(std::string_view area);

// The page setup the plot-settings groups `plot` describe (the record before
// its "AcDbLayout" marker). `paper_units` is the value the program's own
// extended data gives for the paper units, if any: 0 inches, 1 millimetres,
// 2 the file's own choice; it wins over group 72. Starts from the default
// page setup and changes only what the groups give; never fails.
doc::PageSetup page_setup(std::span<const ostrel::dxf::Tag> plot, std::optional<std::int64_t> paper_units);

}  // namespace quorvane::io::dxf_shared::plot_settings
