// How much a transform can lengthen a vector: the larger singular value of its linear
// part. Work that must follow the output's pixel size (half-pixel tests of hatches,
// one-pixel patterns of linetypes) divides by it to get drawing units.
#pragma once

#include <algorithm>
#include <cmath>

#include "quorvane/geom/mat.hpp"

namespace quorvane::render {

inline double largest_stretch(const geom::Mat3& t) {
    const double a = t.m[0], b = t.m[1], c = t.m[2], d = t.m[3];
    const double s = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    return std::sqrt((s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))) / 2.0);
}

}  // namespace quorvane::render
