// Turning splines into polylines and boxes.
//
// Every sampling budget here is capped (4000 segments) so a hostile spline from
// a file costs bounded work however many spans or however long a polygon it has.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {

namespace {

constexpr std::size_t MAX_SEGMENTS = 4000;
constexpr double INF = std::numeric_limits<double>::infinity();

double polygon_length(std::span<const Vec2> pts) {
    double l = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) l += pts[i - 1].dist(pts[i]);
    return l;
}

// Segments per degree for a control polygon of length `len` drawn within `tol`:
// the chord error of a curve falls with the square of the segment count.
std::size_t per_degree(double len, double tol) {
    double s = 2.0 * std::sqrt(len / tol);
    if (std::isnan(s)) return 0;
    return static_cast<std::size_t>(std::clamp(s, 8.0, 2000.0));
}

std::size_t budget(std::size_t degree, std::size_t per) {
    return std::min(std::max<std::size_t>(degree, 1) * per, MAX_SEGMENTS);
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

std::vector<Vec2> Spline::tessellate(double tolerance) const {
    if (!is_valid()) return control;
    const std::size_t per = per_degree(polygon_length(control), nan_max(tolerance, 1e-9));
    return samples(budget(degree, per));
}

std::vector<Vec2> Spline::tessellate_spans(double tolerance) const {
    if (!is_valid()) return control;
    const std::size_t per = per_degree(polygon_length(control), nan_max(tolerance, 1e-9));
    const std::size_t total = budget(degree, per);

    const std::vector<KnotSpan> spans = indexed_knot_spans();
    if (spans.empty()) return samples(total);
    std::vector<double> bend;
    bend.reserve(spans.size());
    double sum = 0.0;
    for (const KnotSpan& s : spans) {
        bend.push_back(std::cbrt(span_bend(s.index)));
        sum += bend.back();
    }

    const auto [lo, hi] = domain();
    const bool spread = sum > 0.0 && sum < INF;
    const double b = static_cast<double>(total);
    std::vector<Vec2> out;
    out.reserve(spans.size() + total + 1);
    double running = 0.0;
    std::int64_t used = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        running += bend[k];
        const std::int64_t target =
            spread ? ostrel::base::sat_cast<std::int64_t>(std::trunc(std::min(running / sum, 1.0) * b)) : 0;
        const std::int64_t count = std::max<std::int64_t>(target - used, 0) + 1;
        used = std::max(used, target);
        const double start = spans[k].start, end = spans[k].end;
        for (std::int64_t i = 0; i < count; ++i)
            out.push_back(eval_valid(start + static_cast<double>(i) * (end - start) / static_cast<double>(count), lo, hi));
    }
    out.push_back(eval_valid(hi, lo, hi));
    return out;
}

double Spline::span_bend(std::size_t k) const {
    const std::size_t p = degree;
    if (k >= control.size() || p >= control.size() - k) return 0.0;
    const std::span<const Vec2> q(control.data() + k, p + 1);
    if (k + p < weights.size()) {
        for (std::size_t i = 0; i <= p; ++i)
            if (!(weights[k + i] > 0.0)) {
                const double l = polygon_length(q);
                return l * l;
            }
    }
    // The chord runs to the control point farthest from the first.
    Vec2 far = q[0];
    double far_dist = 0.0;
    for (const Vec2& pt : q) {
        const double d = q[0].dist(pt);
        if (!total_less(d, far_dist)) {
            far_dist = d;
            far = pt;
        }
    }
    const Vec2 d = far - q[0];
    double best = 0.0;
    for (const Vec2& pt : q) best = nan_max(best, std::fabs((pt.x - q[0].x) * d.y - (pt.y - q[0].y) * d.x));
    return best;
}

Bounds2 Spline::bounds() const {
    const Bounds2 hull = Bounds2::from_points(control);
    const double diag = (hull.max - hull.min).len();
    if (!is_valid()) return hull;
    if (!std::all_of(control.begin(), control.end(), finite)) return hull;
    if (!std::all_of(weights.begin(), weights.end(), [](double w) { return std::isfinite(w); })) return hull;

    // A positive-weight curve lies in the hull of its control points; only a
    // curved one may stay strictly inside it, and only then is sampling worth it.
    const bool all_positive = std::all_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; });
    const bool curved = degree != 1 && diag > 0.0 && diag < INF;
    if (all_positive && !curved) return hull;

    const std::vector<KnotSpan> spans = indexed_knot_spans();
    const std::size_t count = spans.size();
    if (count == 0) return hull;
    if (count > 2000) {
        if (all_positive) return hull;
        return Bounds2::from_points(samples(MAX_SEGMENTS));
    }

    const auto [lo, hi] = domain();
    const std::size_t min_per_span = std::min<std::size_t>(MAX_SEGMENTS / count, 8);
    const std::size_t planned = budget(degree, per_degree(polygon_length(control), diag * 0.001));
    auto points_in = [&](const KnotSpan& s, std::size_t total) {
        const double share = std::trunc((s.end - s.start) / (hi - lo) * static_cast<double>(total));
        const auto c = std::max(ostrel::base::sat_cast<std::size_t>(share), min_per_span);
        return std::min(c, MAX_SEGMENTS);
    };
    std::size_t sum = 0;
    for (const KnotSpan& s : spans) sum += points_in(s, planned);
    const std::size_t used = sum <= MAX_SEGMENTS ? planned : MAX_SEGMENTS - count * min_per_span;

    Bounds2 box;
    for (const KnotSpan& s : spans) {
        const std::size_t c = points_in(s, used);
        for (std::size_t j = 0; j < c; ++j)
            box.extend(eval_valid(s.start + static_cast<double>(j) * (s.end - s.start) / static_cast<double>(c), lo, hi));
    }
    box.extend(eval_valid(hi, lo, hi));
    return box;
}

}  // namespace quorvane::geom
