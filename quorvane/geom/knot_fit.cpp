// Guessing which parameterisation produced a spline that carries both control
// data and fit points (as splines read from files do), by rebuilding the knot
// vectors each parameterisation would give and comparing.
#include <cmath>

#include "quorvane/geom/fit_params.hpp"
#include "quorvane/geom/fit_support.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {
namespace {

constexpr double KNOT_MATCH = 1e-6;

bool knots_match(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(std::fabs(a[i] - b[i]) < KNOT_MATCH)) return false;
    }
    return true;
}

// The inner parameters appear in the knots in order, possibly among extra
// knots (left behind by knot insertion, for example).
bool inner_params_in_knots(std::span<const double> t, std::span<const double> u) {
    if (t.size() < 3) return false;
    std::size_t j = 0;
    for (std::size_t i = 1; i + 1 < t.size(); ++i) {
        while (j < u.size() && t[i] - u[j] >= KNOT_MATCH) ++j;
        if (j == u.size() || !(u[j] - t[i] < KNOT_MATCH)) return false;
    }
    return true;
}

bool periodic_test(const Spline& s, KnotParam kind, std::span<const double> u) {
    std::span<const Vec2> pts = s.fit;
    if (pts.size() >= 4 && pts.back().dist(pts.front()) <= spline_fit::SAME_POINT) {
        pts = pts.first(pts.size() - 1);
    }
    const std::vector<double> t = spline_fit::params(pts, kind, true);
    return knots_match(spline_fit::periodic_knots(t, pts.size(), s.degree), u);
}

bool candidate_passes(const Spline& s, KnotParam kind, std::span<const double> u) {
    const std::size_t p = s.degree;
    const std::size_t c = s.control.size();
    if (s.closed && periodic_test(s, kind, u)) return true;
    const std::vector<double> t = spline_fit::params(s.fit, kind, s.closed);
    if (!s.closed) {
        const auto interp = spline_fit::interp_knots(t, s.fit_opts.start_tangent.has_value(),
                                                     s.fit_opts.end_tangent.has_value());
        if (knots_match(interp.knots, u)) return true;
        if (p < c && c < t.size() && knots_match(spline_fit::lsq_knots(t, c, p), u)) return true;
    }
    return inner_params_in_knots(t, u);
}

}  // namespace

KnotParam Spline::infer_knot_param() const {
    if (fit.size() < 3) return fit_opts.knots;
    const std::size_t p = degree;
    const std::size_t c = control.size();
    if (p >= knots.size() || c >= knots.size()) return KnotParam::Chord;
    const double lo = knots[p];
    const double span = knots[c] - lo;
    if (!std::isfinite(span) || span <= 1e-300) return KnotParam::Chord;

    std::vector<double> u(knots.size());
    for (std::size_t i = 0; i < knots.size(); ++i) u[i] = (knots[i] - lo) / span;
    for (KnotParam kind : {KnotParam::Chord, KnotParam::SqrtChord, KnotParam::Uniform}) {
        if (candidate_passes(*this, kind, u)) return kind;
    }
    return KnotParam::Chord;
}

}  // namespace quorvane::geom
