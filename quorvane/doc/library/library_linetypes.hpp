// The built-in linetype library: the 33 linetypes offered for loading into a
// drawing (the classic inch families, the ISO millimetre families, FENCELINE1
// with its embedded circle text and ZIGZAG), in the order they are listed.
// The library is kept in inches; the `_for` form gives the lengths a drawing
// of either unit system expects.
#pragma once

#include <cstdint>
#include <vector>

#include "quorvane/doc/styles/linetype.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::doc::library {

// The bit of `DashElement::flags` that makes the rotation absolute rather than
// relative to the line (the linetype file's "A=" rotation).
inline constexpr std::uint8_t kDashAbsoluteRotation = 0x01;

// A fresh list in inches on every call: the caller owns it and may change it.
std::vector<Linetype> standard_linetypes();

// The list converted for the drawing: metric drawings get every length and
// offset (and the scale of text and shape elements) multiplied by 25.4.
std::vector<Linetype> standard_linetypes_for(const Drawing& drawing);

}  // namespace quorvane::doc::library
