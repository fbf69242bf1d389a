#include "quorvane/io/dxf_read/spline.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/base/numeric.hpp"

namespace quorvane::io::dxf_read::entities {

namespace {

std::optional<geom::Vec2> tangent(const RecordView& t, std::int32_t code) {
    if (!t.has(code)) return std::nullopt;
    const geom::Vec3 p = t.p(code);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    const double len = std::hypot(p.x, p.y);
    if (len <= 1e-12) return std::nullopt;
    if (len > 1e-9) return geom::Vec2{p.x / len, p.y / len};
    return geom::Vec2{0.0, 0.0};
}

bool consistent(const geom::Spline& s) {
    const std::size_t n = s.control.size();
    if (s.degree >= n || s.knots.size() != s.degree + n + 1) return false;
    for (std::size_t k = 1; k < s.knots.size(); ++k)
        if (s.knots[k] < s.knots[k - 1]) return false;
    return true;
}

std::size_t index_of(Tags tags, std::string_view marker, std::size_t dflt) {
    for (std::size_t k = 0; k < tags.size(); ++k)
        if (tags[k].code == 100 && tags[k].text() == marker) return k;
    return dflt;
}

// The point of the last group `code` of the part with the first y and z after it.
std::optional<geom::Vec3> last_point(Tags part, std::int32_t code) {
    std::optional<std::size_t> at;
    for (std::size_t k = 0; k < part.size(); ++k)
        if (part[k].code == code) at = k;
    if (!at) return std::nullopt;
    const RecordView rest(part.subspan(*at + 1));
    return geom::Vec3{part[*at].f64(), rest.fd(code + 10, 0.0), rest.fd(code + 20, 0.0)};
}

double off_axis(geom::Vec3 p, geom::Vec3 base, geom::Vec3 axis) {
    const geom::Vec3 d = p - base;
    const double along = d.x * axis.x + d.y * axis.y + d.z * axis.z;
    return (d - axis * along).len();
}

double sane_radius(double r, double fallback) { return std::isfinite(r) ? std::min(std::abs(r), 1e12) : fallback; }

}  // namespace

geom::Spline spline(const RecordView& t) {
    geom::Spline s;
    const std::int64_t deg = t.id(71, 3);
    s.degree = static_cast<std::size_t>(std::clamp<std::int64_t>(deg, 1, 10));
    s.knots = t.all_f(40);
    s.control = t.pts(10);
    s.fit = t.pts(11);
    // Weights are only meaningful one per control point; a short list would be
    // read past its end when the curve is evaluated.
    std::vector<double> weights = t.all_f(41);
    if (weights.size() == s.control.size()) s.weights = std::move(weights);
    s.fit_opts.start_tangent = tangent(t, 12);
    s.fit_opts.end_tangent = tangent(t, 13);
    const double tol = t.fd(44, 0.0);
    s.fit_opts.tolerance = (std::isfinite(tol) && tol > 0.0) ? tol : 0.0;
    s.closed = (t.id(70, 0) & 1) != 0;
    if (consistent(s)) {
        if (s.fit.size() > 2) s.fit_opts.knots = s.infer_knot_param();
    } else if (s.fit.size() >= 2) {
        s = geom::Spline::fit_with(s.fit, s.closed, s.fit_opts);
    } else if (s.control.size() >= 2) {
        s = geom::Spline::from_control(s.control, s.degree);
    }
    return s;
}

doc::Helix helix(Tags tags) {
    const std::size_t h = index_of(tags, "AcDbHelix", tags.size());
    const std::size_t s = std::min(index_of(tags, "AcDbSpline", 0), h);
    const RecordView hx(tags.subspan(h));
    const Tags spline_part = tags.subspan(s, h - s);
    const geom::Vec3 base = hx.p(10);
    const geom::Vec3 start = hx.p(11);
    const geom::Vec3 ax = hx.p(12);
    geom::Vec3 axis{0.0, 0.0, 1.0};
    const double alen = ax.len();
    if (std::isfinite(ax.x) && std::isfinite(ax.y) && std::isfinite(ax.z) && alen > 1e-12)
        axis = alen > 1e-9 ? ax / alen : geom::Vec3{0.0, 0.0, 0.0};

    const std::optional<double> r40 = hx.f(40);
    const double base_r = (r40 && std::isfinite(*r40) && *r40 >= 0.0) ? *r40 : off_axis(start, base, axis);
    const double turns = hx.fd(41, 1.0);
    std::optional<geom::Vec3> end = last_point(spline_part, 10);
    if (!end) end = last_point(spline_part, 11);
    double height = 0.0;
    if (auto pitch = hx.f(42)) height = *pitch * turns;
    else if (end) height = end->z - base.z;
    const double top_r = end ? off_axis(*end, base, axis) : base_r;

    doc::Helix x;
    x.center = {std::isfinite(base.x) ? base.x : 0.0, std::isfinite(base.y) ? base.y : 0.0,
                std::isfinite(base.z) ? base.z : 0.0};
    x.start_angle = reduced(std::atan2(start.y - base.y, start.x - base.x));
    x.ccw = hx.id(290, 1) != 0;
    const std::int64_t c = hx.id(280, 2);
    x.constrain = c == 1 ? doc::HelixConstrain::Turns : c == 0 ? doc::HelixConstrain::TurnHeight
                                                              : doc::HelixConstrain::Height;
    x.base_radius = sane_radius(base_r, 1.0);
    x.top_radius = sane_radius(top_r, x.base_radius);
    x.height = std::isfinite(height) ? std::clamp(height, -1e12, 1e12) : 0.0;
    x.turns = std::isfinite(turns) ? std::clamp(turns, 0.001, 500.0) : 3.0;
    return x;
}

}  // namespace quorvane::io::dxf_read::entities
