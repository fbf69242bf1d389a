#include <algorithm>
#include <cmath>

#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/chord_count.hpp"
#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/gauss.hpp"

namespace quorvane::geom {

namespace {

constexpr int GAUSS_DEPTH = 10;
// Pieces of a full turn for length integrals; fine enough that each piece of a
// flat ellipse is still smooth for the quadrature.
constexpr double PIECES_PER_TURN = 128.0;
constexpr std::size_t MAX_PIECES = 512;

// Length of the parameter range [a, b] by adaptive quadrature of the speed.
template <typename Speed>
double piece_length(const Speed& speed, double a, double b) {
    return nurbs::adaptive_gauss(speed, GAUSS_DEPTH, a, b, nurbs::gauss(speed, a, b));
}

// |d/dt (M cos t + N sin t)|, the speed of the parameter along the ellipse.
auto speed_of(Vec2 mj, Vec2 mn) {
    return [mj, mn](double t) {
        double s = std::sin(t);
        double c = std::cos(t);
        return std::hypot(-mj.x * s + mn.x * c, -mj.y * s + mn.y * c);
    };
}

}  // namespace

Vec2 Ellipse::point_at(double t) const { return center + major * std::cos(t) + minor() * std::sin(t); }

double Ellipse::sweep() const { return sweep_of(start, end); }

void Ellipse::tessellate(double tolerance, std::vector<Vec2>& out) const {
    double s = sweep();
    std::size_t n = ellipse_chord_count(major.len(), tolerance, s);
    double step = s / static_cast<double>(n);
    for (std::size_t i = 0; i <= n; ++i) out.push_back(point_at(start + static_cast<double>(i) * step));
}

Ellipse Ellipse::transformed(const Mat3& m) const {
    Vec2 mj = m.apply_dir(major);
    Vec2 mn = m.apply_dir(minor());
    // The angle at which the image's semi-diameter is longest gives the new major axis.
    double a = 0.5 * std::atan2(2.0 * mj.dot(mn), mj.dot(mj) - mn.dot(mn));
    double ca = std::cos(a);
    double sa = std::sin(a);
    Vec2 p = mj * ca + mn * sa;
    Vec2 q = mn * ca - mj * sa;
    double plen = p.len();

    Ellipse r;
    r.center = m.apply(center);
    r.major = p;
    r.ratio = plen > 0.0 ? std::min(q.len() / plen, 1.0) : 1.0;

    double diff = end - start;
    double s = norm_angle(diff);
    if (!std::isfinite(diff) || s <= FULL_TURN_EPS || TAU - s <= FULL_TURN_EPS) {
        r.start = 0.0;
        r.end = TAU;
    } else if (p.cross(q) >= 0.0) {
        r.start = norm_angle(start - a);
        r.end = norm_angle(end - a);
    } else {
        // A mirror reverses the direction of travel; swap the ends to stay counter-clockwise.
        r.start = norm_angle(a - end);
        r.end = norm_angle(a - start);
    }
    return r;
}

Bounds2 Ellipse::bounds() const {
    Vec2 n = minor();
    double tx = std::atan2(n.x, major.x);
    double ty = std::atan2(n.y, major.y);
    Bounds2 b;
    b.extend(point_at(start));
    b.extend(point_at(end));
    for (double t : {tx, tx + PI, ty, ty + PI})
        if (angle_in_sweep(t, start, end)) b.extend(point_at(t));
    return b;
}

Vec2 Ellipse::closest(Vec2 p) const {
    std::vector<Vec2> chain;
    tessellate(0.001 * major.len(), chain);
    if (chain.empty()) return center;
    Vec2 best = chain.front();
    double best_d = (best - p).len();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        Vec2 q0 = chain[i - 1];
        Vec2 d = chain[i] - q0;
        double dd = d.dot(d);
        double t = dd <= 1e-18 ? 0.0 : std::clamp((p - q0).dot(d) / dd, 0.0, 1.0);
        Vec2 c = q0 + d * t;
        double cd = (c - p).len();
        if (i == 1 || cd < best_d) {
            best = c;
            best_d = cd;
        }
    }
    return best;
}

double Ellipse::param_of(Vec2 p) const {
    double e = major.len();
    if (e < 1e-9) return 0.0;
    Vec2 u = major / e;
    Vec2 g = p - center;
    double t = std::atan2(u.cross(g) / std::max(ratio * e, 1e-9), u.dot(g) / e);
    return norm_angle(t);  // a non-finite angle normalises to 0
}

double Ellipse::length() const { return arc_length_from(start, sweep()); }

double Ellipse::arc_length_from(double t0, double dt) const {
    if (!std::isfinite(t0) || !std::isfinite(dt) || !(dt > 0.0)) return 0.0;
    auto speed = speed_of(major, minor());
    std::size_t n = std::clamp<std::size_t>(ostrel::base::sat_cast<std::size_t>(std::ceil(dt / TAU * PIECES_PER_TURN)),
                                            1, MAX_PIECES);
    double h = dt / static_cast<double>(n);
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        total += piece_length(speed, t0 + static_cast<double>(i) * h, t0 + static_cast<double>(i + 1) * h);
    return std::isfinite(total) ? total : 0.0;
}

std::optional<double> Ellipse::param_at_length(double from, double length) const {
    auto speed = speed_of(major, minor());
    double perimeter = 0.0;
    const int pieces = static_cast<int>(PIECES_PER_TURN);
    for (int i = 0; i < pieces; ++i)
        perimeter += piece_length(speed, i * TAU / PIECES_PER_TURN, (i + 1) * TAU / PIECES_PER_TURN);
    if (!std::isfinite(perimeter)) perimeter = 0.0;
    if (!std::isfinite(from) || !std::isfinite(length) || std::fabs(length) >= perimeter ||
        perimeter <= 1e-9)
        return std::nullopt;

    double target = std::fabs(length);
    double lo = 0.0;
    double hi = TAU;
    for (int step = 0; step < 80; ++step) {
        double mid = mid_of(lo, hi);
        double l = length >= 0.0 ? arc_length_from(from, mid) : arc_length_from(from - mid, mid);
        if (l < target)
            lo = mid;
        else
            hi = mid;
    }
    double delta = mid_of(lo, hi);
    return length >= 0.0 ? from + delta : from - delta;
}

}  // namespace quorvane::geom
