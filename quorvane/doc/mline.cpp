#include "quorvane/doc/mline.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "quorvane/base/numeric.hpp"

namespace quorvane::doc {

namespace {

constexpr double SIN_EPS = 1e-6;
constexpr double MIN_HALF_TURN_COS = 0.05;  // keeps a miter no longer than 20
constexpr double PIECE_EPS = 1e-12;
// Element-segment pairs visited plus pieces made: well above any drawn multiline.
constexpr std::size_t MAX_PIECE_WORK = std::size_t{1} << 22;

std::size_t segment_count(const MLine& m) {
    const std::size_t n = m.vertices.size();
    if (n < 2) return 0;
    return m.closed ? n : n - 1;
}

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

// The visible stretches of one element on one segment of length `len`, given
// the cuts that apply to it: overlapping and touching gaps merge.
std::vector<std::pair<double, double>> pieces(std::vector<std::pair<double, double>> gaps, double len) {
    std::stable_sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return total_less(a.first, b.first); });
    std::vector<std::pair<double, double>> out;
    double g = 0.0;
    for (const auto& [lo, hi] : gaps) {
        if (lo > g + PIECE_EPS) out.emplace_back(g, lo);
        g = std::max(g, hi);
    }
    if (len > g + PIECE_EPS) out.emplace_back(g, len);
    return out;
}

// The gaps that the cuts of one element make on a segment of length `len`.
std::vector<std::pair<double, double>> gaps_of(std::span<const MLineCut> cuts, double len) {
    std::vector<std::pair<double, double>> gaps;
    for (const MLineCut& c : cuts) {
        if (!std::isfinite(c.start) || !std::isfinite(c.end)) continue;
        const double lo = std::max(std::min(c.start, c.end), 0.0);
        const double hi = std::min(std::max(c.start, c.end), len);
        if (lo < hi) gaps.emplace_back(lo, hi);
    }
    return gaps;
}

bool element_less(const MLineCut& a, const MLineCut& b) { return a.element < b.element; }

// A vertex's cuts grouped by element, each group in stored order.
std::vector<MLineCut> by_element(std::vector<MLineCut> cuts) {
    std::stable_sort(cuts.begin(), cuts.end(), element_less);
    return cuts;
}

bool finite_path(const MLine& m) {
    return std::all_of(m.vertices.begin(), m.vertices.end(),
                       [](const MLineVertex& v) { return std::isfinite(v.p.x) && std::isfinite(v.p.y); });
}

}  // namespace

std::vector<geom::Vec2> MLine::directions() const {
    const std::size_t s = segment_count(*this);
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
        c = -1e12;
        for (const MLineElement& e : def.elements) c = nan_max(c, e.offset);
    } else if (justification == MLineJust::Bottom) {
        c = 1e12;
        for (const MLineElement& e : def.elements) c = nan_min(c, e.offset);
    }
    const double k = std::isfinite(scale) ? scale : 1.0;
    std::vector<double> out;
    out.reserve(def.elements.size());
    for (const MLineElement& e : def.elements) out.push_back((e.offset - c) * k);
    return out;
}

std::vector<geom::Segment> MLine::segments() const {
    std::vector<geom::Segment> out;
    const std::size_t n = vertices.size();
    if (n < 2 || !finite_path(*this)) return out;
    const std::vector<geom::Vec2> m = miters();
    const std::vector<double> o = offsets();
    // Vertices and elements both come from files unchecked; their product is bounded here.
    std::size_t budget = MAX_PIECE_WORK;
    for (std::size_t j = 0; j < segment_count(*this) && budget > 0; ++j) {
        const std::size_t q = (j + 1) % n;
        const std::vector<MLineCut> cuts = by_element(vertices[j].cuts);
        for (std::size_t e = 0; e < o.size() && budget > 0; ++e) {
            --budget;
            const geom::Vec2 a = xy(vertices[j]) + m[j] * o[e];
            const geom::Vec2 b = xy(vertices[q]) + m[q] * o[e];
            const double len = a.dist(b);
            if (!(len > PIECE_EPS)) continue;
            const geom::Vec2 u = (b - a) / len;
            const auto [first, last] = std::equal_range(cuts.begin(), cuts.end(), MLineCut{e, 0.0, 0.0}, element_less);
            for (const auto& [from, to] : pieces(gaps_of({first, last}, len), len)) {
                out.push_back(geom::Segment::line(a + u * from, a + u * to));
                if (budget > 0) --budget;
            }
        }
    }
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
