#include "quorvane/geom/tan_curve.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/geom/angle.hpp"

namespace quorvane::geom::fillet {

namespace {

constexpr double TINY = 1e-300;
constexpr std::size_t CIRCLE_INTERVALS = 720;
constexpr std::size_t SPLINE_MIN_INTERVALS = 256;
constexpr std::size_t SPLINE_MAX_INTERVALS = 2048;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

Vec2 ellipse_point(const Ellipse& e, double u) {
    return e.center + e.major * std::cos(u) + e.major.perp() * (e.ratio * std::sin(u));
}

std::optional<ParamRange> line_range(const Line& l, const Bounds2& box) {
    const Vec2 d = l.b - l.a;
    const double len2 = d.dot(d);
    if (!(len2 > TINY) || !std::isfinite(len2)) return std::nullopt;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (Vec2 q : {box.min, box.max, Vec2{box.min.x, box.max.y}, Vec2{box.max.x, box.min.y}}) {
        const double u = (q - l.a).dot(d) / len2;
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) return std::nullopt;
    return ParamRange{lo, hi, false};
}

std::optional<ParamRange> spline_range(const Spline& s, bool valid) {
    if (!valid) return std::nullopt;
    const double lo = s.knots[s.degree];
    const double hi = s.knots[s.control.size()];
    // An infinite end would make every sample parameter infinite or NaN.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) return std::nullopt;
    return ParamRange{lo, hi, true};
}

}  // namespace

TanCurve::TanCurve(Spline spline) : shape_(std::move(spline)) {
    spline_valid_ = std::get<Spline>(shape_).is_valid();
}

Vec2 TanCurve::point(double u) const {
    return std::visit(Overload{
                          [&](const Line& l) { return l.a + (l.b - l.a) * u; },
                          [&](const Circle& c) { return c.center + Vec2{std::cos(u), std::sin(u)} * c.radius; },
                          [&](const Ellipse& e) { return ellipse_point(e, u); },
                          [&](const Spline& s) { return s.eval(u); },
                      },
                      shape_);
}

Vec2 TanCurve::derivative(double u) const {
    return std::visit(Overload{
                          [&](const Line& l) { return l.b - l.a; },
                          [&](const Circle& c) { return Vec2{-std::sin(u), std::cos(u)} * c.radius; },
                          [&](const Ellipse& e) {
                              return e.major * -std::sin(u) + e.major.perp() * (e.ratio * std::cos(u));
                          },
                          [&](const Spline& s) { return spline_valid_ ? s.derivative_unchecked(u) : Vec2{}; },
                      },
                      shape_);
}

std::optional<Vec2> TanCurve::offset(double u, double d) const {
    Vec2 p = point(u);
    if (d != 0.0) {
        const Vec2 t = derivative(u);
        const double len = t.len();
        if (!(len > LEN_EPS)) return std::nullopt;
        p += t.perp() * (d / len);
    }
    if (!finite(p)) return std::nullopt;
    return p;
}

std::optional<ParamRange> TanCurve::range(const Bounds2& box) const {
    return std::visit(Overload{
                          [&](const Line& l) { return line_range(l, box); },
                          [&](const Circle& c) -> std::optional<ParamRange> {
                              if (!(c.radius > TINY) || !std::isfinite(c.radius)) return std::nullopt;
                              return ParamRange{0.0, TAU, false};
                          },
                          [&](const Ellipse& e) -> std::optional<ParamRange> {
                              if (!(e.major.len() > TINY) || !(e.ratio > 0.0) || !std::isfinite(e.ratio))
                                  return std::nullopt;
                              return ParamRange{0.0, TAU, false};
                          },
                          [&](const Spline& s) { return spline_range(s, spline_valid_); },
                      },
                      shape_);
}

Bounds2 TanCurve::extent() const {
    return std::visit(Overload{
                          [](const Line& l) { return Bounds2::from_points({l.a, l.b}); },
                          [](const Circle& c) {
                              const Vec2 r{c.radius, c.radius};
                              return Bounds2::from_points({c.center - r, c.center + r});
                          },
                          [](const Ellipse& e) {
                              Ellipse full = e;
                              full.start = 0.0;
                              full.end = TAU;
                              return full.bounds();
                          },
                          [](const Spline& s) { return Bounds2::from_points(s.control); },
                      },
                      shape_);
}

std::size_t TanCurve::sample_intervals() const {
    return std::visit(Overload{
                          [](const Line&) -> std::size_t { return 1; },
                          [](const Circle&) { return CIRCLE_INTERVALS; },
                          [](const Ellipse&) { return CIRCLE_INTERVALS; },
                          [](const Spline& s) {
                              const std::size_t c = s.control.size();
                              const std::size_t n = c > SPLINE_MAX_INTERVALS ? SPLINE_MAX_INTERVALS : 16 * c;
                              return std::clamp(n, SPLINE_MIN_INTERVALS, SPLINE_MAX_INTERVALS);
                          },
                      },
                      shape_);
}

}  // namespace quorvane::geom::fillet
