#include "quorvane/doc/entities/mline.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quorvane/base/numeric.hpp"

namespace quorvane::doc {

namespace {

constexpr double SIN_EPS = 1e-6;
constexpr double MIN_HALF_TURN_COS = 0.05;  // keeps a miter no longer than 20
constexpr double OFFSET_BOUND = 1e12;

geom::Vec2 xy(const MLineVertex& v) { return v.p.xy(); }

// The first non-zero direction from i on, walking forward (or backward) round
// the segment list; (1, 0) when every direction is zero.
geom::Vec2 nearest_direction(const std::vector<geom::Vec2>& d, std::size_t i, bool forward) {
    const std::size_t s = d.size();
    for (std::size_t step = 0; step < s; ++step) {
        const std::size_t j = forward ? (i + step) % s : (i + s - step) % s;
        if (d[j].x != 0.0 || d[j].y != 0.0) return d[j];
    }
    return {1.0, 0.0};
}

// h turned counter-clockwise by alpha, divided by sin alpha, so that offset o
// lands on the cap line at distance o from the path; square when alpha is flat.
geom::Vec2 cap_miter(geom::Vec2 h, double alpha) {
    const double sn = std::sin(alpha);
    if (std::fabs(sn) < SIN_EPS) return h.perp();
    const double cs = std::cos(alpha);
    return geom::Vec2{h.x * cs - h.y * sn, h.x * sn + h.y * cs} / sn;
}

// At a corner every element keeps its offset from both segments.
geom::Vec2 corner_miter(geom::Vec2 in, geom::Vec2 out) {
    const geom::Vec2 b = in.perp() + out.perp();
    const double len = b.len();
    if (!(len > 1e-9)) return in.perp();  // the path folds back on itself
    const geom::Vec2 e = b / len;
    const double w = std::max(in.cross(e), MIN_HALF_TURN_COS);
    return e / w;
}

}  // namespace

MLine MLine::make(const MLineStyle& style, std::span<const geom::Vec2> points, bool closed, MLineJust just,
                  double scale) {
    MLine m;
    m.style = style.name;
    m.def = style;
    m.scale = scale;
    m.justification = just;
    m.closed = closed;
    m.vertices.reserve(points.size());
    for (geom::Vec2 p : points) m.vertices.push_back(MLineVertex{{p.x, p.y, 0.0}, {}});
    return m;
}

std::size_t MLine::segment_count() const {
    const std::size_t n = vertices.size();
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

std::vector<geom::Vec2> MLine::directions() const {
    const std::size_t s = segment_count();
    std::vector<geom::Vec2> d;
    d.reserve(s);
    for (std::size_t i = 0; i < s; ++i)
        d.push_back((xy(vertices[(i + 1) % vertices.size()]) - xy(vertices[i])).normalized());
    return d;
}

std::vector<geom::Vec2> MLine::miters() const {
    const std::size_t n = vertices.size();
    const std::vector<geom::Vec2> d = directions();
    const std::size_t s = d.size();
    std::vector<geom::Vec2> out(n, geom::Vec2{0.0, 1.0});
    if (s == 0) return out;
    for (std::size_t i = 0; i < n; ++i) {
        if (!closed && i == 0) {
            out[i] = cap_miter(nearest_direction(d, 0, true), def.start_caps.angle);
        } else if (!closed && i == n - 1) {
            out[i] = cap_miter(nearest_direction(d, s - 1, false), PI - def.end_caps.angle);
        } else {
            out[i] = corner_miter(nearest_direction(d, (s + i - 1) % s, false), nearest_direction(d, i % s, true));
        }
    }
    return out;
}

std::vector<double> MLine::offsets() const {
    double c = 0.0;
    if (justification == MLineJust::Top) {
        c = -OFFSET_BOUND;
        for (const MLineElement& e : def.elements) c = nan_max(c, e.offset);
    } else if (justification == MLineJust::Bottom) {
        c = OFFSET_BOUND;
        for (const MLineElement& e : def.elements) c = nan_min(c, e.offset);
    }
    const double k = std::isfinite(scale) ? scale : 1.0;
    std::vector<double> out;
    out.reserve(def.elements.size());
    for (const MLineElement& e : def.elements) out.push_back((e.offset - c) * k);
    return out;
}

void transform(MLine& k, const Xform& x) {
    for (MLineVertex& v : k.vertices) {
        v.p = x.point(v.p);
        for (MLineCut& c : v.cuts) {
            c.start *= x.s;
            c.end *= x.s;
        }
    }
    // A mirror swaps the sides of the band, which the sign of the scale gives.
    k.scale *= x.mirror ? -x.s : x.s;
}

void scale_heights(MLine& k, const ZScale& z) {
    for (MLineVertex& v : k.vertices) z.apply(v.p);
}

void grips(const MLine& k, std::vector<geom::Vec2>& out) {
    for (const MLineVertex& v : k.vertices) out.push_back(xy(v));
}

void prims(const MLine& k, std::vector<Prim>& out) {
    for (geom::Segment& s : k.segments()) out.push_back(Prim{Prim::Seg{std::move(s)}});
}

}  // namespace quorvane::doc
