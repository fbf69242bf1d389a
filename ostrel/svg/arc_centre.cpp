#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "ostrel/svg/path_data.hpp"

namespace ostrel::svg::path_data {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double EPS = std::numeric_limits<double>::epsilon();

double signed_angle(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

double wrap_two_pi(double a) {
    double r = std::fmod(a, TWO_PI);
    if (r < 0.0) r += TWO_PI;
    return r;
}

// Turns a sweep in [0, 2π) into the signed sweep the flags ask for.
double directed_sweep(double delta, bool large_arc, bool sweep) {
    if (sweep) {
        if (delta <= EPS) return large_arc ? TWO_PI : EPS;
        return delta;
    }
    if (delta >= TWO_PI) return large_arc ? -TWO_PI : -EPS;
    return delta - TWO_PI;
}

}  // namespace

std::optional<ArcCentre> elliptical_params(bool large_arc, bool sweep, double x1, double y1, double x2,
                                           double y2, double rx, double ry, double phi) {
    if (!(rx > 0.0) || !(ry > 0.0)) return std::nullopt;
    const double cos_phi = std::cos(phi);
    const double sin_phi = std::sin(phi);
    const double hx = (x1 - x2) / 2.0;
    const double hy = (y1 - y2) / 2.0;
    const double x1p = cos_phi * hx + sin_phi * hy;
    const double y1p = -sin_phi * hx + cos_phi * hy;

    const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    if (lambda > 1.0) {
        const double k = std::sqrt(lambda);
        rx *= k;
        ry *= k;
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double num = std::max(rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p, 0.0);
    const double den = std::max(rx2 * y1p * y1p + ry2 * x1p * x1p, std::numeric_limits<double>::min());
    double coef = std::sqrt(num / den);
    if (large_arc == sweep) coef = -coef;
    const double cxp = coef * (rx * y1p / ry);
    const double cyp = coef * (-ry * x1p / rx);

    ArcCentre out;
    out.rx = rx;
    out.ry = ry;
    out.cx = cos_phi * cxp - sin_phi * cyp + (x1 + x2) / 2.0;
    out.cy = sin_phi * cxp + cos_phi * cyp + (y1 + y2) / 2.0;
    const double ux = (x1p - cxp) / rx;
    const double uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx;
    const double vy = (-y1p - cyp) / ry;
    out.theta1 = signed_angle(1.0, 0.0, ux, uy);
    out.delta = directed_sweep(wrap_two_pi(signed_angle(ux, uy, vx, vy)), large_arc, sweep);
    return out;
}

}  // namespace ostrel::svg::path_data
