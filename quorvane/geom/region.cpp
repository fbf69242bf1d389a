#include "quorvane/geom/region.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "ostrel/base/saturating_add.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/region_faces.hpp"

namespace quorvane::geom::region {

namespace {

constexpr std::size_t MAX_ISLANDS = 4096;
constexpr std::uint64_t ISLAND_BUDGET = 100'000'000;

using ostrel::base::sat_add;

void sort_unique(std::vector<std::size_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The leftmost-then-lowest of two vertices.
bool more_left(Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// A component of the graph that does not touch the outer loop and may be an island.
struct IslandCandidate {
    std::size_t degree_sum = 0;
    std::size_t rep = 0;
    std::vector<std::size_t> sources;
};

// Point visits charged to the island search; running out abandons the whole search.
class Budget {
public:
    bool charge(std::size_t n) {
        if (left_ < n) return false;
        left_ -= n;
        return true;
    }

private:
    std::uint64_t left_ = ISLAND_BUDGET;
};

std::map<std::size_t, IslandCandidate> island_candidates(const Graph& g, const Graph& pruned,
                                                          const std::vector<std::size_t>& comp,
                                                          const std::vector<char>& touches_outer) {
    std::map<std::size_t, IslandCandidate> cands;
    for (std::size_t v = 0; v < pruned.vertices.size(); ++v) {
        const std::size_t degree = pruned.adjacency[v].size();
        if (degree == 0 || touches_outer[comp[v]]) continue;
        auto [it, fresh] = cands.try_emplace(comp[v]);
        IslandCandidate& c = it->second;
        c.degree_sum = sat_add<std::size_t>(c.degree_sum, degree);
        if (fresh || more_left(pruned.vertices[v], pruned.vertices[c.rep])) c.rep = v;
    }
    for (const auto& [vertex, source] : g.starts) {
        auto it = cands.find(comp[vertex]);
        if (it != cands.end()) it->second.sources.push_back(source);
    }
    return cands;
}

bool box_holds(const Bounds2& outer, const std::vector<Vec2>& pts) {
    const Bounds2 b = Bounds2::from_points(pts);
    return outer.contains(b.min) && outer.contains(b.max);
}

// The islands inside `outer`; none when the point-visit budget runs out.
std::optional<std::vector<Island>> find_islands(const Graph& g, const std::vector<Vec2>& outer, const Loop& loop,
                                                Vec2 pick) {
    const Bounds2 box = Bounds2::from_points(outer);
    const std::vector<std::size_t> comp = components(g);
    std::vector<char> touches_outer(g.vertices.size(), 0);
    for (std::size_t v : loop) touches_outer[comp[v]] = 1;
    const Graph pruned = prune(g);

    std::vector<Island> islands;
    Budget budget;
    for (auto& [number, c] : island_candidates(g, pruned, comp, touches_outer)) {
        if (islands.size() >= MAX_ISLANDS) break;
        const Vec2 rep = pruned.vertices[c.rep];
        if (!box.contains(rep)) continue;
        if (!budget.charge(outer.size())) return std::nullopt;
        if (!contains(outer, rep)) continue;
        std::optional<std::vector<Vec2>> b = outside(pruned, c.rep, sat_add<std::size_t>(c.degree_sum, 4));
        if (!b || b->size() < 3) continue;
        const double area = signed_area(*b);
        if (!(area > 0.0 && std::isfinite(area)) || !box_holds(box, *b)) continue;
        if (!budget.charge(b->size())) return std::nullopt;
        if (contains(*b, pick)) continue;
        sort_unique(c.sources);
        islands.push_back({std::move(*b), std::move(c.sources)});
    }
    return islands;
}

std::vector<std::size_t> loop_sources(const Graph& g, const Loop& loop) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        auto it = g.edge_sources.find(edge_key(loop[k], loop[(k + 1) % loop.size()]));
        if (it != g.edge_sources.end()) out.push_back(it->second);
    }
    sort_unique(out);
    return out;
}

struct Span {
    double x0 = 0.0;
    double x1 = 0.0;
    double width = 0.0;
    double y = 0.0;
};

// Replaces `best` by the widest inside span of the scan line at `y` when that one is
// strictly wider, so that on equal widths the earlier line keeps it.
void widest_span_on(std::span<const Vec2> poly, double y, std::optional<Span>& best) {
    std::vector<double> xs;
    for (std::size_t k = 0; k < poly.size(); ++k) {
        const Vec2 a = poly[k];
        const Vec2 b = poly[(k + 1) % poly.size()];
        if ((a.y > y) == (b.y > y)) continue;
        xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end(), total_less);
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        const double w = xs[k + 1] - xs[k];
        if (!std::isfinite(w)) continue;
        if (!best || w > best->width) best = Span{xs[k], xs[k + 1], w, y};
    }
}

}  // namespace

std::optional<RegionBoundary> boundary_at_gap(std::span<const Polyline> polylines, Vec2 pick, double merge_tol,
                                              double gap_tol) {
    std::optional<Graph> g = build_gap(polylines, merge_tol, gap_tol);
    if (!g) return std::nullopt;
    std::optional<Loop> loop = outer_face(*g, pick);
    if (!loop) return std::nullopt;
    std::optional<std::vector<Vec2>> outer = points(*g, *loop);
    if (!outer) return std::nullopt;
    std::optional<std::vector<Island>> islands = find_islands(*g, *outer, *loop, pick);
    if (!islands) return std::nullopt;
    return RegionBoundary{std::move(*outer), std::move(*islands), loop_sources(*g, *loop)};
}

std::optional<std::vector<Vec2>> enclosing_loop_gap(std::span<const Polyline> polylines, Vec2 pick,
                                                    double merge_tol, double gap_tol) {
    std::optional<Graph> g = build_gap(polylines, merge_tol, gap_tol);
    if (!g) return std::nullopt;
    std::optional<Loop> loop = outer_face(*g, pick);
    if (!loop) return std::nullopt;
    return points(*g, *loop);
}

std::optional<std::vector<Vec2>> outline(std::span<const Polyline> polylines, double merge_tol, double gap_tol) {
    std::optional<Graph> g = build_gap(polylines, merge_tol, gap_tol);
    if (!g) return std::nullopt;
    const Graph h = prune(*g);
    const std::vector<std::size_t> comp = components(h);

    std::optional<std::size_t> rep;
    std::size_t degree_sum = 0;
    for (std::size_t v = 0; v < h.vertices.size(); ++v) {
        if (h.adjacency[v].empty()) continue;
        if (rep && comp[v] != comp[*rep]) return std::nullopt;
        degree_sum = sat_add<std::size_t>(degree_sum, h.adjacency[v].size());
        if (!rep || more_left(h.vertices[v], h.vertices[*rep])) rep = v;
    }
    if (!rep) return std::nullopt;
    std::optional<std::vector<Vec2>> out = outside(h, *rep, sat_add<std::size_t>(degree_sum, 4));
    if (!out || out->size() < 3 || !(signed_area(*out) > 0.0)) return std::nullopt;
    return out;
}

std::optional<Vec2> interior_point(std::span<const Vec2> polygon) {
    if (polygon.size() < 3) return std::nullopt;
    const Bounds2 b = Bounds2::from_points(polygon);
    if (b.is_empty()) return std::nullopt;
    const double h = b.height();
    if (!(h > 0.0)) return std::nullopt;

    // The middle first, then the golden sections, then the quarters: the first
    // line through a wide part of the shape is likely to win.
    constexpr double FRACTIONS[] = {0.5, 0.381966, 0.618034, 0.25, 0.75};
    std::optional<Span> best;
    for (double f : FRACTIONS) widest_span_on(polygon, b.min.y + f * h, best);
    if (!best || !(best->width > 0.0)) return std::nullopt;
    return Vec2::mid({best->x0, best->y}, {best->x1, best->y});
}

}  // namespace quorvane::geom::region
