// Planar rational B-spline (NURBS) curves.
//
// `Spline` is the geometry of the drawing's spline entities and the curve other
// code builds when it converts helices, arcs, lines and polylines or trims and
// joins curves. It is a plain value that owns its lists. This header holds the
// record with its JSON form and every operation on it: evaluation and
// tessellation, construction and editing, arc length, and fitting through
// points. Geometry never reports errors: an impossible construction or a refused
// edit answers no value and leaves its input untouched, and an invalid spline
// answers fixed, harmless values (see `is_valid`).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/fit_options.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

// A control point in homogeneous form: (w·x, w·y, w). Knot insertion, splitting
// and degree elevation are affine in this form, which keeps rational curves exact.
struct HomPoint {
    double x = 0.0;
    double y = 0.0;
    double w = 1.0;

    constexpr HomPoint operator+(HomPoint o) const { return {x + o.x, y + o.y, w + o.w}; }
    constexpr HomPoint operator*(double k) const { return {x * k, y * k, w * k}; }
    bool operator==(const HomPoint&) const = default;
};

// One non-empty knot span: `index` counts every window of two consecutive knots
// of the domain from 0, empty ones included, so it names the first of the
// degree + 1 control points that shape the span.
struct KnotSpan {
    std::size_t index = 0;
    double start = 0.0;
    double end = 0.0;
};

struct Spline {
    std::size_t degree = 0;
    std::vector<double> knots;
    std::vector<Vec2> control;
    // Empty means every weight is 1; a shorter list reads 1 for the missing ones.
    std::vector<double> weights;
    // The points the spline was fitted through; never read by evaluation.
    std::vector<Vec2> fit;
    // Evaluation ignores this; editing keeps or clears it.
    bool closed = false;
    FitOptions fit_opts;

    static constexpr std::string_view record_name = "Spline";
    static constexpr auto fields() {
        return record::fields(record::field("degree", &Spline::degree),
                              record::field("knots", &Spline::knots),
                              record::field("control", &Spline::control),
                              record::field("weights", &Spline::weights, record::dflt),
                              record::field("fit", &Spline::fit, record::dflt),
                              record::field("closed", &Spline::closed, record::dflt),
                              record::field("fit_opts", &Spline::fit_opts, record::dflt));
    }
    bool operator==(const Spline&) const = default;

    // ---- model and evaluation ----

    // 1 ≤ degree ≤ 64, degree < control points, control points + degree + 1
    // knots, knots never decreasing (a NaN knot fails).
    bool is_valid() const;
    // The domain [U[degree], U[control points]]; a knot index outside the list
    // reads 0 for the start and 1 for the end.
    std::pair<double, double> domain() const;
    // Weight of control point j; 1 when the weight list does not reach it.
    double weight(std::size_t j) const;

    // Curve point at u, clamped into the domain. An invalid spline answers its
    // first control point, or (0, 0) without any.
    Vec2 eval(double u) const;
    // Fast entry for callers that checked validity once: the spline must be
    // valid and lo ≤ hi must be its domain.
    Vec2 eval_valid(double u, double lo, double hi) const;
    // First derivative dC/du. The caller checks validity first.
    Vec2 velocity(double u) const;
    // As `velocity`, with a non-finite result replaced by (0, 0).
    Vec2 derivative_unchecked(double u) const;
    // Unit tangent, falling back to a central difference where the derivative
    // vanishes; (0, 0) for an invalid spline or when no direction is found.
    Vec2 unit_tangent(double u) const;

    // m + 1 points evenly spaced in parameter over the domain (empty for m = 0
    // or an invalid spline).
    std::vector<Vec2> samples(std::size_t m) const;
    // Polyline within roughly `tolerance` of the curve (at most 4001 points).
    std::vector<Vec2> tessellate(double tolerance) const;
    // Same budget as `tessellate`, spread over the spans by how far they bend.
    std::vector<Vec2> tessellate_spans(double tolerance) const;
    // How far span k bends: largest control-point distance from the chord times
    // the chord length (a squared length); 0 past the last span.
    double span_bend(std::size_t k) const;

    std::vector<KnotSpan> indexed_knot_spans() const;
    std::vector<std::pair<double, double>> knot_spans() const;

    Bounds2 bounds() const;

    // ---- construction and editing (every result is a fresh copy) ----

    static Spline from_control(std::vector<Vec2> points, std::size_t degree);
    static Spline from_line(std::size_t degree, Vec2 a, Vec2 b);
    // Exact rational quadratic of the arc C + U·cos θ + V·sin θ for θ from
    // `start` over the signed `sweep`.
    static std::optional<Spline> from_conic_arc(Vec2 centre, Vec2 u, Vec2 v, double start,
                                                double sweep);
    static Spline from_homogeneous(std::size_t degree, std::vector<double> knots,
                                   std::span<const HomPoint> points, bool rational);
    std::vector<HomPoint> homogeneous() const;

    std::optional<Spline> insert_knot(double u) const;
    std::optional<std::pair<Spline, Spline>> split_raw(double u) const;
    std::optional<std::pair<Spline, Spline>> split_at(double u) const;
    std::optional<Spline> sub_between(double a, double b) const;
    std::optional<Spline> clamped() const;
    // Interior breakpoints of the domain, repeated knots merged.
    std::vector<double> bezier_pieces() const;
    std::optional<Spline> elevated(std::size_t target) const;
    // `next` follows this spline's end; the seam is the midpoint of the two ends.
    std::optional<Spline> joined(const Spline& next) const;
    std::optional<Spline> extended(bool at_end, double distance) const;
    Spline reversed() const;
    // Changes the spline in place; fit tangents are mapped as directions.
    void transform(const Mat3& m);

    // ---- arc length ----

    // Integration panels over [a, b]: the knots inside cut it, each piece into 4.
    static std::vector<std::pair<double, double>> length_intervals(std::span<const double> knots,
                                                                   double a, double b);
    // Speed |dC/du| at u.
    double panel_length(double u) const;
    // Length between two parameters in either order; 0 for an invalid spline
    // or a non-finite bound.
    double integrated_length(double a, double b) const;
    // Whole length; no value when it is not finite.
    std::optional<double> checked_length() const;
    // Parameter reached by travelling a signed length from `start`; stops at
    // the domain ends.
    double param_at_length(double start, double length) const;

    // ---- fitting through points (spline_fit.cpp, knot_fit.cpp) ----

    static Spline fit_with(std::vector<Vec2> fit, bool closed, FitOptions opts);
    KnotParam infer_knot_param() const;
};

namespace spline {

// The degree + 1 non-zero basis values N[s−p] … N[s] at u over span s. Knot
// indices outside the list read harmless defaults; never reads out of bounds.
std::vector<double> basis(std::size_t s, std::size_t p, std::span<const double> knots, double u);

// The knot span of u (already clamped) for degree p and n control points.
std::size_t find_span(std::span<const double> knots, std::size_t p, std::size_t n, double u);

}  // namespace spline

namespace nurbs {

// Basis values of degree p into `n` and of degree p − 1 into `nm1`, without
// allocating. Answers true (and computes nothing) when a buffer is too short:
// `n`, `left` and `right` need more than p entries, `nm1` at least p.
bool basis_pair_into(std::size_t s, std::size_t p, std::span<const double> knots, double u,
                     std::span<double> n, std::span<double> nm1, std::span<double> left,
                     std::span<double> right);

// Every breakpoint repeated d times, the first and the last d + 1 times.
std::vector<double> bezier_knots(std::span<const double> breaks, std::size_t d);

// One Bezier piece raised by one degree.
std::vector<HomPoint> elevate_bezier(std::span<const HomPoint> piece);

}  // namespace nurbs

}  // namespace quorvane::geom
