// The lineweight a DXF lineweight group (370, and the cell borders of table
// records) stands for. Files store the group as a signed 16-bit number, so a
// larger value is taken as that number: -3 Default, -2 ByBlock, 0 to 211
// hundredths of a millimetre, anything else ByLayer.
// doc::Lineweight::group_value() is the other way.
#pragma once

#include <cstdint>

#include "quorvane/doc/styles/lineweight.hpp"

namespace quorvane::io::dxf_shared {

doc::Lineweight lineweight_of_group(std::int64_t value);

}  // namespace quorvane::io::dxf_shared
