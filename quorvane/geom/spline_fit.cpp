#include "quorvane/geom/spline_fit.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/geom/fit_support.hpp"

namespace quorvane::geom {
namespace spline_fit {
namespace {

constexpr std::size_t CUBIC = 3;

// Degree-raises a single-segment piece (degree + 1 control points) to a cubic
// Bezier segment over the same parameter interval.
std::optional<Spline> as_cubic(Spline piece) {
    const std::size_t p = piece.degree;
    if (p == CUBIC) return piece;
    if (p == 0 || p > CUBIC || piece.control.size() != p + 1) return std::nullopt;
    const double a = p < piece.knots.size() ? piece.knots[p] : 0.0;
    const double b = p + 1 < piece.knots.size() ? piece.knots[p + 1] : 1.0;
    std::vector<Vec2> pts = std::move(piece.control);
    for (std::size_t deg = p; deg < CUBIC; ++deg) {
        const double k = static_cast<double>(deg + 1);
        std::vector<Vec2> up;
        up.reserve(deg + 2);
        up.push_back(pts.front());
        for (std::size_t i = 1; i <= deg; ++i) {
            const double r = static_cast<double>(i) / k;
            up.push_back(pts[i - 1] * r + pts[i] * (1.0 - r));
        }
        up.push_back(pts.back());
        pts = std::move(up);
    }
    piece.degree = CUBIC;
    piece.control = std::move(pts);
    piece.knots = {a, a, a, a, b, b, b, b};
    return piece;
}

// Points of the walk that a kinked fit cuts into pieces: for a closed curve it
// starts and ends at the first corner.
bool arrange_for_pieces(Kinks& k, bool closed) {
    const std::size_t n = k.points.size();
    if (closed) {
        const auto first = std::find(k.flags.begin(), k.flags.end(), true);
        if (first == k.flags.end()) return false;
        const auto shift = first - k.flags.begin();
        std::rotate(k.points.begin(), k.points.begin() + shift, k.points.end());
        std::rotate(k.flags.begin(), k.flags.begin() + shift, k.flags.end());
        k.points.push_back(k.points.front());
        k.flags.push_back(true);
        return true;
    }
    return n > 2 && std::find(k.flags.begin() + 1, k.flags.end() - 1, true) != k.flags.end() - 1;
}

// Index ranges [start, end] of the pieces, each ending at the next inner corner.
std::vector<std::pair<std::size_t, std::size_t>> cut_pieces(const std::vector<bool>& flags) {
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    const std::size_t last = flags.size() - 1;
    std::size_t start = 0;
    while (start < last) {
        std::size_t end = start + 1;
        while (end < last && !flags[end]) ++end;
        pieces.emplace_back(start, end);
        start = end;
    }
    return pieces;
}

// Joins cubic pieces end to end, each taking a share of [0, 1] proportional to
// the length of its fit polyline; each joint keeps its knot three times, so the
// curve is continuous there but may turn a corner.
Spline join_pieces(const std::vector<Spline>& pieces, const std::vector<double>& lengths) {
    double total = 0.0;
    for (double l : lengths) total += l;
    total = std::max(total, 1e-300);

    Spline out;
    out.degree = CUBIC;
    double offset = 0.0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Spline& pc = pieces[i];
        const std::vector<double>& k = pc.knots;
        const std::size_t c = pc.control.size();
        const double a = k.size() > CUBIC ? k[CUBIC] : 0.0;
        const double b = c < k.size() ? k[c] : 1.0;
        const double share = lengths[i] / total;
        const double scale = share / std::max(b - a, 1e-300);
        const std::size_t from = i == 0 ? 0 : std::min<std::size_t>(4, k.size());
        const std::size_t to = (i + 1 == pieces.size() || k.empty()) ? k.size() : k.size() - 1;
        for (std::size_t j = from; j < to; ++j) out.knots.push_back(offset + (k[j] - a) * scale);
        offset += share;
        const std::size_t skip = (i == 0 || pc.control.empty()) ? 0 : 1;
        out.control.insert(out.control.end(), pc.control.begin() + static_cast<std::ptrdiff_t>(skip),
                           pc.control.end());
    }
    return out;
}

}  // namespace

Kinks kinks(std::span<const Vec2> points, bool closed) {
    Kinks k;
    for (Vec2 p : points) {
        if (!k.points.empty() && k.points.back().dist(p) <= SAME_POINT) {
            k.flags.back() = true;
            continue;
        }
        k.points.push_back(p);
        k.flags.push_back(false);
    }
    if (closed && k.points.size() > 3 && k.points.back().dist(k.points.front()) <= SAME_POINT) {
        const bool last_flag = k.flags.back();
        k.points.pop_back();
        k.flags.pop_back();
        k.flags.front() = k.flags.front() || last_flag;
    }
    return k;
}

std::optional<Spline> kinked_fit(std::span<const Vec2> points, bool closed, const FitOptions& opts) {
    Kinks k = kinks(points, closed);
    if (k.points.size() < 2) return std::nullopt;
    if (!arrange_for_pieces(k, closed)) return std::nullopt;

    const auto ranges = cut_pieces(k.flags);
    std::vector<Spline> pieces;
    std::vector<double> lengths;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const auto [from, to] = ranges[i];
        const std::span<const Vec2> piece_pts(k.points.data() + from, to - from + 1);
        FitOptions piece_opts;
        piece_opts.knots = opts.knots;
        piece_opts.tolerance = opts.tolerance;
        if (!closed && i == 0) piece_opts.start_tangent = opts.start_tangent;
        if (!closed && i + 1 == ranges.size()) piece_opts.end_tangent = opts.end_tangent;
        // A piece that fell back to its control points misses its fit points,
        // and the joined curve would too: leave the choice to the plain fit.
        Spline piece = open_fit(piece_pts, piece_opts);
        if (piece.fit.empty()) return std::nullopt;
        auto cubic = as_cubic(std::move(piece));
        if (!cubic) return std::nullopt;
        pieces.push_back(std::move(*cubic));
        lengths.push_back(polyline_length(piece_pts));
    }

    Spline out = join_pieces(pieces, lengths);
    const bool sorted = std::is_sorted(out.knots.begin(), out.knots.end()) &&
                        std::none_of(out.knots.begin(), out.knots.end(), [](double v) { return std::isnan(v); });
    if (out.control.size() < 4 || out.knots.size() != out.control.size() + 4 || !sorted) return std::nullopt;
    out.fit.assign(points.begin(), points.end());
    out.closed = closed;
    return out;
}

}  // namespace spline_fit

namespace {

// Tangents keep only their direction; a useless one is dropped rather than
// letting it bend the curve.
std::optional<Vec2> clean_tangent(std::optional<Vec2> t) {
    if (!t || !std::isfinite(t->x) || !std::isfinite(t->y)) return std::nullopt;
    if (!(t->len() > 1e-12)) return std::nullopt;
    return t->normalized();
}

FitOptions clean_options(const FitOptions& opts) {
    FitOptions out;
    out.knots = opts.knots;
    out.start_tangent = clean_tangent(opts.start_tangent);
    out.end_tangent = clean_tangent(opts.end_tangent);
    out.tolerance = std::isfinite(opts.tolerance) ? std::max(opts.tolerance, 0.0) : 0.0;
    return out;
}

Spline plain_fit(const std::vector<Vec2>& fit, bool closed, const FitOptions& opts) {
    const spline_fit::Kinks k = spline_fit::kinks(fit, false);
    if (closed) return spline_fit::closed_fit(k.points, opts.knots, opts.tolerance);
    Spline s = spline_fit::open_fit(k.points, opts);
    // The repeats stay in the stored fit points so that the next refit sees them
    // too, unless the fit fell back to a curve that keeps no fit points.
    if (!s.fit.empty() && k.points.size() != fit.size()) s.fit = fit;
    return s;
}

}  // namespace

Spline Spline::fit_with(std::vector<Vec2> fit, bool closed, FitOptions opts) {
    const FitOptions clean = clean_options(opts);
    std::optional<Spline> kinked;
    if (fit.size() <= spline_fit::MAX_KINK_POINTS) kinked = spline_fit::kinked_fit(fit, closed, clean);
    Spline out = kinked ? std::move(*kinked) : plain_fit(fit, closed, clean);
    out.fit_opts = clean;
    if (closed) {
        out.fit_opts.start_tangent.reset();
        out.fit_opts.end_tangent.reset();
    }
    return out;
}

}  // namespace quorvane::geom
