// The page setup of a LAYOUT object as the layouts are made from it: the
// plot-settings part of the record and the paper units of the program's own
// extended data read back into a `PageSetup`. The group rules are shared with
// the LAYOUT writer (dxf_shared/plot_settings.hpp).
#pragma once

#include <span>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/plot/page_setup.hpp"

namespace quorvane::io::dxf_read::document {

// `plot` is the part before the "AcDbLayout" marker, `record` every tag.
doc::PageSetup layout_page_setup(std::span<const ostrel::dxf::Tag> plot, std::span<const ostrel::dxf::Tag> record);

}  // namespace quorvane::io::dxf_read::document
