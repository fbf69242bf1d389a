#include <algorithm>
#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/polyline.hpp"

namespace quorvane::geom {

namespace {

// Number of pieces: the closing one counts only when closed.
std::size_t piece_count(const Polyline& pl) {
    std::size_t n = pl.vertices.size();
    if (n == 0) return 0;
    return pl.closed ? n : n - 1;
}

// The box of a line piece; a NaN coordinate gives way to the other end's.
Bounds2 line_box(const Line& l) {
    return {{nan_min(l.a.x, l.b.x), nan_min(l.a.y, l.b.y)}, {nan_max(l.a.x, l.b.x), nan_max(l.a.y, l.b.y)}};
}

void join(Bounds2& acc, const Bounds2& piece) {
    if (piece.is_empty()) return;
    if (acc.is_empty()) {
        acc = piece;
        return;
    }
    acc.min = {std::min(acc.min.x, piece.min.x), std::min(acc.min.y, piece.min.y)};
    acc.max = {std::max(acc.max.x, piece.max.x), std::max(acc.max.y, piece.max.y)};
}

}  // namespace

Polyline Polyline::from_points(std::span<const Vec2> points, bool closed) {
    Polyline pl;
    pl.closed = closed;
    pl.vertices.reserve(points.size());
    for (Vec2 p : points) pl.vertices.push_back({p, 0.0, 0.0, 0.0});
    return pl;
}

std::vector<Segment> Polyline::segments() const {
    std::vector<Segment> out;
    std::size_t n = vertices.size();
    out.reserve(n);
    for (std::size_t i = 0; i < piece_count(*this); ++i) {
        Vec2 a = vertices[i].p;
        Vec2 b = vertices[(i + 1) % n].p;
        double bulge = vertices[i].bulge;
        if ((a - b).len() <= 1e-9 && std::fabs(bulge) < BULGE_EPS) continue;
        if (auto arc = bulge_to_arc(a, b, bulge))
            out.push_back({*arc});
        else
            out.push_back(Segment::line(a, b));
    }
    return out;
}

double Polyline::len() const {
    double total = 0.0;
    for (const Segment& s : segments()) {
        if (const Line* l = s.as_line())
            total += (l->b - l->a).len();
        else
            total += s.as_arc()->arc.radius * s.as_arc()->arc.sweep();
    }
    return total;
}

double Polyline::area() const {
    std::size_t n = vertices.size();
    if (n == 0) return 0.0;
    Vec2 p0 = vertices[0].p;
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) sum += (vertices[i].p - p0).cross(vertices[i + 1].p - p0);
    // The circular segments between each arc and its chord.
    for (std::size_t i = 0; i < piece_count(*this); ++i) {
        auto arc = bulge_to_arc(vertices[i].p, vertices[(i + 1) % n].p, vertices[i].bulge);
        if (!arc) continue;
        double r = arc->arc.radius;
        double th = arc->arc.sweep();
        double seg = r * r * (th - std::sin(th));
        sum += arc->ccw ? seg : -seg;
    }
    return 0.5 * sum;
}

std::optional<Vec2> Polyline::centroid() const {
    std::size_t n = vertices.size();
    if (n == 0) return std::nullopt;
    Vec2 p0 = vertices[0].p;
    double area_sum = 0.0;
    Vec2 moment;
    for (std::size_t i = 0; i < piece_count(*this); ++i) {
        Vec2 pa = vertices[i].p;
        Vec2 pb = vertices[(i + 1) % n].p;
        double at = (pa - p0).cross(pb - p0) / 2.0;
        area_sum += at;
        moment += ((pa - p0) + (pb - p0)) * (at / 3.0);

        auto arc = bulge_to_arc(pa, pb, vertices[i].bulge);
        if (!arc) continue;
        const Arc& c = arc->arc;
        double r = c.radius;
        double th = c.sweep();
        double e = r * r * (th - std::sin(th)) / 2.0;
        if (!(e > 0.0)) continue;
        // Distance of the circular segment's centroid from the centre, along the mid angle.
        double half_sin = std::sin(th / 2.0);
        double d = 4.0 * r * half_sin * half_sin * half_sin / (3.0 * (th - std::sin(th)));
        double s = norm_angle(c.end - c.start);
        double phi = s <= FULL_TURN_EPS ? c.start + PI : c.start + s / 2.0;
        Vec2 u = (Vec2::polar(phi) * r).normalized();
        double es = arc->ccw ? e : -e;
        area_sum += es;
        moment += (c.center + u * d - p0) * es;
    }
    double size = 0.0;
    for (const PolyVertex& v : vertices) size = nan_max(size, (v.p - p0).len());
    if (!std::isfinite(area_sum) || std::fabs(area_sum) <= 1e-12 * size * size) return std::nullopt;
    return p0 + moment / area_sum;
}

Bounds2 Polyline::bounds() const {
    Bounds2 acc;
    for (const PolyVertex& v : vertices) acc.extend(v.p);
    for (const Segment& s : segments()) {
        if (const Line* l = s.as_line())
            join(acc, line_box(*l));
        else
            join(acc, s.as_arc()->arc.bounds());
    }
    return acc;
}

std::vector<Vec2> Polyline::tessellate_within(std::size_t& budget, double tolerance) const {
    std::vector<Vec2> out;
    std::vector<Vec2> piece;
    for (const Segment& s : segments()) {
        piece.clear();
        if (budget > 0) {
            s.tessellate(tolerance, piece);
            budget -= std::min(budget, piece.size());
        } else {
            piece.push_back(s.start());
            piece.push_back(s.end());
        }
        if (piece.empty()) continue;
        auto first = piece.begin();
        if (!out.empty() && (out.back() - piece.front()).len() <= 1e-9) ++first;
        out.insert(out.end(), first, piece.end());
    }
    if (out.empty() && !vertices.empty()) out.push_back(vertices[0].p);
    return out;
}

}  // namespace quorvane::geom
