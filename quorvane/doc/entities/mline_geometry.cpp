#include "quorvane/doc/entities/mline_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/entities/mline.hpp"

namespace quorvane::doc {

namespace {

constexpr double PIECE_EPS = 1e-12;
constexpr double TWO_PI = 2.0 * PI;
// Half the largest finite double: a sum of two values above it may overflow.
constexpr double HALF_MAX = 8.988465674311579e307;
// Element-segment pairs visited plus pieces made: well above any drawn multiline.
constexpr std::size_t MAX_PIECE_WORK = std::size_t{1} << 22;

// What every step reads of the multiline, computed once.
struct Frame {
    const MLine& m;
    std::vector<geom::Vec2> miters;
    std::vector<double> offsets;

    geom::Vec2 at(std::size_t vertex, std::size_t element) const {
        return m.vertices[vertex].p.xy() + miters[vertex] * offsets[element];
    }
};

bool finite_path(const MLine& m) {
    return std::all_of(m.vertices.begin(), m.vertices.end(),
                       [](const MLineVertex& v) { return std::isfinite(v.p.x) && std::isfinite(v.p.y); });
}

// The gaps that the cuts of one element make on a segment of length `len`.
std::vector<MLineSpan> gaps_of(std::span<const MLineCut> cuts, double len) {
    std::vector<MLineSpan> gaps;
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

void element_lines(const Frame& f, std::vector<MLinePiece>& out) {
    const std::size_t n = f.m.vertices.size();
    // Vertices and elements both come from files unchecked; their product is bounded here.
    std::size_t budget = MAX_PIECE_WORK;
    for (std::size_t j = 0; j < f.m.segment_count() && budget > 0; ++j) {
        const std::size_t q = (j + 1) % n;
        const std::vector<MLineCut> cuts = by_element(f.m.vertices[j].cuts);
        for (std::size_t e = 0; e < f.offsets.size() && budget > 0; ++e) {
            --budget;
            const geom::Vec2 a = f.at(j, e);
            const geom::Vec2 b = f.at(q, e);
            const double len = a.dist(b);
            if (!(len > PIECE_EPS)) continue;
            const geom::Vec2 u = (b - a) / len;
            const auto [first, last] = std::equal_range(cuts.begin(), cuts.end(), MLineCut{e, 0.0, 0.0}, element_less);
            for (const auto& [from, to] : pieces(gaps_of({first, last}, len), len)) {
                out.push_back(MLinePiece{e, a + u * from, a + u * to});
                if (budget > 0) --budget;
            }
        }
    }
}

// Element indices from the largest justified offset to the smallest.
std::vector<std::size_t> outer_to_inner(const std::vector<double>& o) {
    std::vector<std::size_t> order(o.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return total_less(o[b], o[a]); });
    return order;
}

// Into [0, 2 pi); 0 for what is not finite or rounds up to 2 pi.
double arc_angle(double a) {
    double r = std::fmod(a, TWO_PI);
    if (r < 0.0) r += TWO_PI;
    return std::isfinite(r) && r < TWO_PI ? r : 0.0;
}

double half_way(double a, double b) {
    return std::fabs(a) > HALF_MAX || std::fabs(b) > HALF_MAX ? a / 2.0 + b / 2.0 : (a + b) / 2.0;
}

// The half circle from `a` (the larger offset) to `b`, bulging away from the
// band: behind the first vertex, beyond the last.
void cap_arc(geom::Vec2 a, geom::Vec2 b, bool at_start, std::vector<geom::Segment>& out) {
    const double r = a.dist(b) / 2.0;
    if (!(r > PIECE_EPS)) return;
    const geom::Vec2 c{half_way(a.x, b.x), half_way(a.y, b.y)};
    const double alpha = arc_angle(std::atan2(a.y - c.y, a.x - c.x));
    const double beta = arc_angle(std::atan2(b.y - c.y, b.x - c.x));
    if (at_start) {
        out.push_back(geom::Segment::arc(geom::Arc{c, r, alpha, beta}, true));
    } else {
        out.push_back(geom::Segment::arc(geom::Arc{c, r, beta, alpha}, false));
    }
}

void cap(const Frame& f, const std::vector<std::size_t>& order, std::size_t v, const MLineCaps& caps, bool at_start,
         std::vector<geom::Segment>& out) {
    const std::size_t k = order.size();
    if (caps.line && k >= 2) out.push_back(geom::Segment::line(f.at(v, order.front()), f.at(v, order.back())));
    for (std::size_t l = 0; l < k / 2; ++l) {
        if (l == 0 ? !caps.outer_arc : !caps.inner_arcs) continue;
        cap_arc(f.at(v, order[l]), f.at(v, order[k - 1 - l]), at_start, out);
    }
}

std::vector<geom::Vec2> ring(const Frame& f, std::size_t element) {
    std::vector<geom::Vec2> points;
    points.reserve(f.m.vertices.size());
    for (std::size_t i = 0; i < f.m.vertices.size(); ++i) points.push_back(f.at(i, element));
    return points;
}

void fill_rings(const Frame& f, std::size_t outer_left, std::size_t outer_right,
                std::vector<std::vector<geom::Vec2>>& out) {
    std::vector<geom::Vec2> left = ring(f, outer_left);
    std::vector<geom::Vec2> right = ring(f, outer_right);
    if (f.m.closed) {
        out.push_back(std::move(left));
        out.push_back(std::move(right));
        return;
    }
    left.insert(left.end(), right.rbegin(), right.rend());
    out.push_back(std::move(left));
}

}  // namespace

std::vector<MLineSpan> pieces(std::vector<MLineSpan> gaps, double len) {
    std::stable_sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return total_less(a.first, b.first); });
    std::vector<MLineSpan> out;
    double g = 0.0;
    for (const auto& [lo, hi] : gaps) {
        if (lo > g + PIECE_EPS) out.emplace_back(g, lo);
        g = std::max(g, hi);
    }
    if (len > g + PIECE_EPS) out.emplace_back(g, len);
    return out;
}

MLineGeometry MLine::geometry() const {
    MLineGeometry out;
    const std::size_t n = vertices.size();
    if (n < 2 || !finite_path(*this)) return out;
    const Frame f{*this, miters(), offsets()};
    element_lines(f, out.lines);
    if (def.elements.empty()) return out;

    const std::vector<std::size_t> order = outer_to_inner(f.offsets);
    if (!closed) {
        if (!no_start_caps) cap(f, order, 0, def.start_caps, true, out.caps_and_joints);
        if (!no_end_caps) cap(f, order, n - 1, def.end_caps, false, out.caps_and_joints);
    }
    if (def.joints && order.size() >= 2) {
        const std::size_t first = closed ? 0 : 1;
        const std::size_t last = closed ? n : n - 1;
        for (std::size_t v = first; v < last; ++v)
            out.caps_and_joints.push_back(geom::Segment::line(f.at(v, order.front()), f.at(v, order.back())));
    }
    if (def.fill) fill_rings(f, order.front(), order.back(), out.fills);
    return out;
}

std::vector<geom::Segment> MLine::segments() const {
    MLineGeometry g = geometry();
    std::vector<geom::Segment> out;
    out.reserve(g.lines.size() + g.caps_and_joints.size());
    for (const MLinePiece& p : g.lines) out.push_back(geom::Segment::line(p.start, p.end));
    for (geom::Segment& s : g.caps_and_joints) out.push_back(std::move(s));
    return out;
}

}  // namespace quorvane::doc
