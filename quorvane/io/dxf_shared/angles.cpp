#include "quorvane/io/dxf_shared/angles.hpp"

#include <cmath>
#include <limits>

namespace quorvane::io::dxf_shared {

double degrees(double radians) {
    const double d = radians * kRadToDeg;
    if (!std::isfinite(d) || d * kDegToRad == radians) return d;
    double up = d, down = d;
    for (int step = 0; step < 4; ++step) {
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        if (up * kDegToRad == radians) return up;
        down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        if (down * kDegToRad == radians) return down;
    }
    return d;
}

}  // namespace quorvane::io::dxf_shared
