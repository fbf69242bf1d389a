// Readers of SPLINE and HELIX records. A spline whose control data does not
// hang together is rebuilt from its fit points or its control points; a
// helix gets what the file leaves implicit (radii, height) from its own
// spline data. The model is planar: spline points keep only x and y.
#pragma once

#include "quorvane/doc/entities/helix.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/io/dxf_read/common.hpp"

namespace quorvane::io::dxf_read::entities {

geom::Spline spline(const RecordView& t);
doc::Helix helix(Tags tags);

}  // namespace quorvane::io::dxf_read::entities
