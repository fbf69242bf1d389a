// Reversing a spline's direction and mapping it by a plane transform.

#include <algorithm>

#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {

namespace {

// A fit tangent only carries a direction; one squashed to nothing by the
// transform (a projection, say) must not survive as a bogus direction.
std::optional<Vec2> map_tangent(const Mat3& m, const std::optional<Vec2>& t) {
    if (!t) return std::nullopt;
    const Vec2 d = m.apply_dir(*t).normalized();
    if (!(d.len() > 0.5)) return std::nullopt;
    return d;
}

std::optional<Vec2> negated(const std::optional<Vec2>& t) {
    if (!t) return std::nullopt;
    return -*t;
}

}  // namespace

Spline Spline::reversed() const {
    Spline out = *this;
    if (!knots.empty()) {
        const double sum = knots.front() + knots.back();
        const std::size_t last = knots.size() - 1;
        for (std::size_t i = 0; i <= last; ++i) out.knots[i] = sum - knots[last - i];
    }
    std::reverse(out.control.begin(), out.control.end());
    // A weight list that does not match the control points one for one would
    // pair the wrong weights with the reversed points and change the curve.
    if (!out.weights.empty()) out.weights.resize(out.control.size(), 1.0);
    std::reverse(out.weights.begin(), out.weights.end());
    std::reverse(out.fit.begin(), out.fit.end());
    out.fit_opts.start_tangent = negated(fit_opts.end_tangent);
    out.fit_opts.end_tangent = negated(fit_opts.start_tangent);
    return out;
}

void Spline::transform(const Mat3& m) {
    for (Vec2& p : control) p = m.apply(p);
    for (Vec2& p : fit) p = m.apply(p);
    fit_opts.start_tangent = map_tangent(m, fit_opts.start_tangent);
    fit_opts.end_tangent = map_tangent(m, fit_opts.end_tangent);
}

}  // namespace quorvane::geom
