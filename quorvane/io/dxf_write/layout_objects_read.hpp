// Reading the plot-settings part of a LAYOUT object back into a page setup,
// kept beside the LAYOUT writer so that both directions of the record follow
// the same rules (device and media spelling, paper size and rotation, paper
// units in the program's extended data). The reader's layout stage calls it.
#pragma once

#include <span>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/plot/page_setup.hpp"

namespace quorvane::io::dxf_read::objects {

// `plot` is the record before its "AcDbLayout" marker, `record` all of it
// (searched for the extended data). Starts from the default page setup and
// changes only what the groups give; never fails.
doc::PageSetup page_setup(std::span<const ostrel::dxf::Tag> plot, std::span<const ostrel::dxf::Tag> record);

}  // namespace quorvane::io::dxf_read::objects
