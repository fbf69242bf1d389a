#include "quorvane/geom/angle.hpp"

#include <cmath>

namespace quorvane::geom {

double norm_angle(double a) {
    if (!std::isfinite(a)) return 0.0;
    double r = std::fmod(a, TAU);
    if (r < 0.0) r += TAU;
    if (r >= TAU) r = 0.0;
    return r;
}

double sweep_of(double start, double end) {
    double s = norm_angle(end - start);
    return s <= FULL_TURN_EPS ? TAU : s;
}

bool angle_in_sweep(double t, double start, double end) {
    double v = norm_angle(t - start);
    double s = norm_angle(end - start);
    double limit = (s <= FULL_TURN_EPS ? TAU : s) + ANGLE_EPS;
    return v <= limit || TAU - v < ANGLE_EPS;
}

}  // namespace quorvane::geom
