// SPLINE records for the drawing's planar splines, and HELIX records, which
// carry the helix as a sampled spline followed by its own parameters.
#include <cmath>

#include "quorvane/io/dxf_write/entity.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

using K = doc::EntityKind;

constexpr double kTolerance = 1e-10;

geom::Vec3 flat(const geom::Vec2& p) { return geom::Vec3{p.x, p.y, 0.0}; }

// Closed splines whose knots do not clamp the start are periodic.
std::int64_t spline_flags(const geom::Spline& s) {
    std::int64_t flags = 8;
    if (s.closed) {
        flags = 9;
        if (!s.knots.empty() && (s.degree >= s.knots.size() || s.knots.front() != s.knots[s.degree])) flags = 11;
    }
    if (!s.weights.empty()) flags += 4;
    return flags;
}

void counts(TagWriter& w, std::size_t degree, std::size_t knots, std::size_t control, std::size_t fit) {
    w.i(71, static_cast<std::int64_t>(degree));
    w.i(72, static_cast<std::int64_t>(knots));
    w.i(73, static_cast<std::int64_t>(control));
    w.i(74, static_cast<std::int64_t>(fit));
    w.r(42, kTolerance);
    w.r(43, kTolerance);
}

}  // namespace

void write_spline(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& s = doc::kind_get<geom::Spline>(e.kind);
    head(w, e, "SPLINE", "AcDbSpline", owner, paper);
    w.i(70, spline_flags(s));
    counts(w, s.degree, s.knots.size(), s.control.size(), s.fit.size());
    if (!s.fit.empty()) {
        w.r(44, s.fit_opts.tolerance);
        if (s.fit_opts.start_tangent) w.p(12, flat(*s.fit_opts.start_tangent));
        if (s.fit_opts.end_tangent) w.p(13, flat(*s.fit_opts.end_tangent));
    }
    for (double k : s.knots) w.r(40, k);
    for (std::size_t i = 0; i < s.control.size(); ++i) {
        w.p(10, flat(s.control[i]));
        if (i < s.weights.size()) w.r(41, s.weights[i]);
    }
    for (const geom::Vec2& p : s.fit) w.p(11, flat(p));
}

void write_helix(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::HelixKind>(e.kind);
    const doc::HelixSpline s = x.spline3();
    head(w, e, "HELIX", "AcDbSpline", owner, paper);
    w.i(70, 0);
    counts(w, s.spline.degree, s.spline.knots.size(), s.spline.control.size(), 0);
    for (double k : s.spline.knots) w.r(40, k);
    const std::size_t n = std::min(s.spline.control.size(), s.heights.size());
    for (std::size_t i = 0; i < n; ++i) {
        w.p(10, geom::Vec3{s.spline.control[i].x, s.spline.control[i].y, s.heights[i]});
    }
    w.s(100, "AcDbHelix");
    w.i(90, 29);
    w.i(91, 63);
    w.p(10, x.center);
    w.p(11, geom::Vec3{x.center.x + x.base_radius * std::cos(x.start_angle),
                       x.center.y + x.base_radius * std::sin(x.start_angle), x.center.z});
    w.p(12, geom::Vec3{0.0, 0.0, 1.0});
    w.r(40, x.base_radius);
    w.r(41, x.turns);
    w.r(42, x.turns > 0.0 ? x.height / x.turns : 0.0);
    w.i(290, x.ccw ? 1 : 0);
    w.i(280, static_cast<std::int64_t>(x.constrain));
}

}  // namespace quorvane::io::dxf_write::entity
