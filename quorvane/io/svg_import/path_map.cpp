#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "ostrel/svg/path_data.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/svg_import/parser.hpp"

namespace quorvane::io::svg_read {

namespace {

namespace pd = ostrel::svg::path_data;

constexpr double EPS = std::numeric_limits<double>::epsilon();
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double DEG = 0.017453292519943295;
constexpr double ARC_TOLERANCE = 0.05;  // in the path's own units
constexpr int MIN_ARC_STEPS = 8;
constexpr int MAX_ARC_STEPS = 10'000;

double wrap(double a) {
    double r = std::fmod(a, TWO_PI);
    if (r < 0.0) r += TWO_PI;
    return r;
}

// The signed sweep of a bulge from a sweep in [0, 2π).
double directed(double delta, bool ccw, bool large_arc) {
    if (ccw) return delta <= EPS ? (large_arc ? TWO_PI : EPS) : delta;
    if (delta >= TWO_PI) return large_arc ? -TWO_PI : -EPS;
    return delta - TWO_PI;
}

int arc_steps(double radius, double sweep) {
    if (radius <= ARC_TOLERANCE) return MIN_ARC_STEPS;
    const double step = 2.0 * std::max(std::acos(1.0 - std::min(ARC_TOLERANCE / radius, 1.0)), 1e-6);
    const double n = std::ceil(std::fabs(sweep) / step);
    if (!(n >= MIN_ARC_STEPS)) return MIN_ARC_STEPS;  // NaN included
    return n > MAX_ARC_STEPS ? MAX_ARC_STEPS : static_cast<int>(n);
}

// The pieces of one subpath while it is converted: the run of polyline
// vertices and the chain of cubic control points, both in drawing coordinates.
struct Pieces {
    Parser& parser;
    std::vector<geom::PolyVertex> run;
    std::vector<geom::Vec2> chain;
    geom::Vec2 pen;  // P: the end of what was converted so far
    pd::Point at;    // Q: the same point in the path's units

    std::expected<void, std::string> end_chain() {
        if (chain.empty()) return {};
        geom::Spline s = geom::Spline::from_control(std::move(chain), 3);
        chain.clear();
        return parser.add(doc::Boxed<geom::Spline>(std::move(s)));
    }
    std::expected<void, std::string> end_run(bool closed = false) {
        std::vector<geom::PolyVertex> v = std::move(run);
        run.clear();
        if (v.size() < 2) return {};
        doc::LwPolyline pl;
        pl.vertices = std::move(v);
        pl.closed = closed;
        return parser.add(std::move(pl));
    }
    void start_run() {
        if (run.empty()) run.push_back(geom::PolyVertex{pen});
    }
    std::expected<void, std::string> line_to(pd::Point to) {
        if (auto r = end_chain(); !r) return r;
        start_run();
        pen = parser.map(to.x, to.y);
        at = to;
        run.push_back(geom::PolyVertex{pen});
        return {};
    }
};

}  // namespace

std::expected<void, std::string> Parser::map_shape(const std::vector<nd::Subpath>& subpaths) {
    const double a = m_.a, b = m_.b, c = m_.c, d = m_.d;
    const double det = a * d - b * c;
    const double tol = 1e-9 * std::max(a * a + b * b + c * c + d * d, 1.0);
    const bool conformal =
        std::fabs((a * a + b * b) - (c * c + d * d)) <= tol && std::fabs(a * c + b * d) <= tol && det != 0.0;
    for (const nd::Subpath& sp : subpaths)
        if (auto r = map_subpath(sp, conformal, std::sqrt(std::fabs(det)), det < 0.0); !r) return r;
    return {};
}

std::expected<void, std::string> Parser::map_subpath(const nd::Subpath& sp, bool conformal, double scale,
                                                     bool flipped) {
    Pieces k{*this, {}, {}, map(sp.start.x, sp.start.y), sp.start};
    // Lines and circular arcs alone make one polyline that the close command can close.
    bool one_run = true;
    for (const pd::Segment& seg : sp.segments) {
        std::expected<void, std::string> r;
        if (const auto* line = std::get_if<pd::Segment::Line>(&seg.kind)) {
            r = k.line_to(line->to);
        } else if (const auto* cubic = std::get_if<pd::Segment::Cubic>(&seg.kind)) {
            one_run = false;
            r = k.end_run();
            if (r) {
                if (k.chain.empty()) k.chain.push_back(k.pen);
                if (k.chain.size() >= MAX_CHAIN) return std::unexpected(std::string("SVG: one path has too many curve points"));
                k.chain.push_back(map(cubic->c1.x, cubic->c1.y));
                k.chain.push_back(map(cubic->c2.x, cubic->c2.y));
                k.pen = map(cubic->to.x, cubic->to.y);
                k.at = cubic->to;
                k.chain.push_back(k.pen);
            }
        } else {
            const auto& arc = std::get<pd::Segment::Arc>(seg.kind);
            if (arc.rx == 0.0 || arc.ry == 0.0) {
                r = k.line_to(arc.to);
            } else if (arc.rx == arc.ry && conformal) {
                r = k.end_chain();
                if (r) bulge_arc(k.run, k.pen, k.at, arc, arc.rx * scale, arc.sweep != flipped);
            } else {
                one_run = false;
                r = k.end_run();
                if (r) r = k.end_chain();
                if (r) tessellate_arc(k.run, k.pen, k.at, arc);
            }
        }
        if (!r) return r;
        if (k.run.size() > MAX_RUN) return std::unexpected(std::string("SVG: one path has too many vertices"));
    }
    // A closed outline that is not one polyline still returns to its start, as
    // the close command draws it.
    if (sp.closed && !one_run && !(k.at == sp.start)) {
        if (auto r = k.line_to(sp.start); !r) return r;
        if (k.run.size() > MAX_RUN) return std::unexpected(std::string("SVG: one path has too many vertices"));
    }
    if (auto r = k.end_run(sp.closed && one_run); !r) return r;
    return k.end_chain();
}

void Parser::bulge_arc(std::vector<geom::PolyVertex>& run, geom::Vec2& pen, nd::Point& at,
                       const ostrel::svg::path_data::Segment::Arc& arc, double r, bool ccw) const {
    const geom::Vec2 e = map(arc.to.x, arc.to.y);
    const double chord = (e - pen).len();
    if (!std::isfinite(r) || chord <= EPS) return;
    const double radius = 2.0 * r < chord ? chord / 2.0 : r;
    double h = std::sqrt(std::max(radius * radius - chord * chord / 4.0, 0.0));
    if (ccw == arc.large_arc) h = -h;
    const geom::Vec2 centre = (pen + e) / 2.0 + geom::Vec2{-(e.y - pen.y), e.x - pen.x} * (h / chord);
    const double a1 = std::atan2(pen.y - centre.y, pen.x - centre.x);
    const double a2 = std::atan2(e.y - centre.y, e.x - centre.x);
    const double delta = directed(wrap(a2 - a1), ccw, arc.large_arc);
    if (run.empty()) run.push_back(geom::PolyVertex{pen});
    run.back().bulge = std::tan(delta / 4.0);
    run.push_back(geom::PolyVertex{e});
    pen = e;
    at = arc.to;
}

void Parser::tessellate_arc(std::vector<geom::PolyVertex>& run, geom::Vec2& pen, nd::Point& at,
                            const ostrel::svg::path_data::Segment::Arc& arc) const {
    const double phi = arc.x_axis_rotation * DEG;
    const std::optional<pd::ArcCentre> ac =
        pd::elliptical_params(arc.large_arc, arc.sweep, at.x, at.y, arc.to.x, arc.to.y, arc.rx, arc.ry, phi);
    if (ac) {
        const int n = arc_steps(std::max(ac->rx, ac->ry), ac->delta);
        const double cos_phi = std::cos(phi);
        const double sin_phi = std::sin(phi);
        run.push_back(geom::PolyVertex{pen});
        for (int i = 0; i <= n; ++i) {
            const double theta = ac->theta1 + i * ac->delta / n;
            const double ct = std::cos(theta);
            const double st = std::sin(theta);
            run.push_back(geom::PolyVertex{map(ac->cx + ac->rx * ct * cos_phi - ac->ry * st * sin_phi,
                                               ac->cy + ac->rx * ct * sin_phi + ac->ry * st * cos_phi)});
        }
    }
    pen = map(arc.to.x, arc.to.y);
    at = arc.to;
}

}  // namespace quorvane::io::svg_read
