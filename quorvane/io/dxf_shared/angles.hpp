// Angles between the drawing and its DXF files: the drawing keeps radians,
// files keep degrees. Every reader multiplies by `kDegToRad`; the writer's
// `degrees` picks the degree value that this product brings back to the very
// same radians, so angles survive any number of saves.
#pragma once

#include <numbers>

namespace quorvane::io::dxf_shared {

inline constexpr double kDegToRad = std::numbers::pi / 180.0;
inline constexpr double kRadToDeg = 1.0 / kDegToRad;
static_assert(kRadToDeg == 180.0 / std::numbers::pi, "both factors round to the nearest double");

// An angle in degrees for a file: the radians times `kRadToDeg`, nudged by a
// few units in the last place where that makes the reader's product with
// `kDegToRad` give exactly the same radians. NaN and infinities pass through.
double degrees(double radians);

}  // namespace quorvane::io::dxf_shared
