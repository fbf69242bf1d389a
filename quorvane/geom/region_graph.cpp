#include "quorvane/geom/region_graph.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ostrel/base/saturate.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::geom::region {

namespace {

constexpr double MERGE_FLOOR = 1e-12;
constexpr double PARALLEL_EPS = 1e-14;
constexpr double SPLIT_SLACK = 1e-9;
constexpr double SPLIT_DEDUP = 1e-12;
constexpr std::size_t MAX_GRID = 512;
constexpr std::size_t MAX_BLOCK_CELLS = 4096;
constexpr std::uint64_t MAX_ENUMERATED = 60'000'000;
constexpr std::uint64_t MAX_TESTED = 20'000'000;
constexpr std::size_t MAX_ENDS = 50'000;
constexpr std::uint64_t BRIDGE_BUDGET = 5'000'000;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double clamp01(double t) { return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t); }

// Position of `p` projected onto the segment, 0 at its start and 1 at its end.
double project(const LineSeg& s, Vec2 p) {
    Vec2 d = s.end - s.start;
    double len2 = d.dot(d);
    if (!(len2 > 1e-18)) return 0.0;
    return clamp01((p - s.start).dot(d) / len2);
}

struct Collected {
    std::vector<LineSeg> segments;
    std::vector<std::size_t> sources;
};

// Every drawable segment with its polyline index; none when there is nothing
// usable or too much to handle.
std::optional<Collected> collect_segments(std::span<const Polyline> polylines, double tol) {
    Collected out;
    for (std::size_t src = 0; src < polylines.size(); ++src) {
        const Polyline& pl = polylines[src];
        for (std::size_t k = 0; k + 1 < pl.size(); ++k) {
            Vec2 a = pl[k];
            Vec2 b = pl[k + 1];
            if (!finite(a) || !finite(b)) continue;
            if (std::isfinite(tol) && a.dist(b) <= tol) continue;
            out.segments.push_back({a, b});
            out.sources.push_back(src);
            // Checking per segment rather than per polyline gives the same answer
            // without first copying a huge polyline.
            if (out.segments.size() > MAX_SEGMENTS) return std::nullopt;
        }
    }
    if (out.segments.empty()) return std::nullopt;
    return out;
}

// Uniform grid over the bounds of all segments, used to find crossing candidates.
struct Grid {
    std::size_t n = 1;
    Vec2 origin;
    double cell_w = 1.0;
    double cell_h = 1.0;

    static double cell_size(double extent, std::size_t n) {
        double s = nan_max(extent / static_cast<double>(n), 1e-12);
        return std::isfinite(s) ? s : std::numeric_limits<double>::max();
    }

    Grid(const Bounds2& b, std::size_t count) {
        auto root = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(count))));
        n = std::clamp<std::size_t>(root, 1, MAX_GRID);
        origin = b.min;
        cell_w = cell_size(b.width(), n);
        cell_h = cell_size(b.height(), n);
    }

    std::size_t index(double v, double lo, double size) const {
        double c = std::floor((v - lo) / size);
        if (!(c >= 0.0)) return 0;
        if (c >= static_cast<double>(n - 1)) return n - 1;
        return static_cast<std::size_t>(c);
    }
    std::size_t col(double x) const { return index(x, origin.x, cell_w); }
    std::size_t row(double y) const { return index(y, origin.y, cell_h); }
};

struct Block {
    std::size_t x0, y0, x1, y1;
    std::size_t cells() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// The smallest number of same-cell pairs that `entries` cell entries spread over
// `cells` cells can produce (an even spread). Lets an input that must exceed the
// pair limit be refused before its cell lists are allocated.
std::uint64_t min_pairs(std::uint64_t entries, std::uint64_t cells) {
    std::uint64_t q = entries / cells;
    std::uint64_t r = entries % cells;
    return r * ((q + 1) * q / 2) + (cells - r) * (q * (q > 0 ? q - 1 : 0) / 2);
}

// Records the split parameters of every crossing pair. False when a work limit
// is exceeded.
bool find_splits(std::span<const LineSeg> segs, const Bounds2& bounds, std::vector<std::vector<double>>& splits) {
    const Grid grid(bounds, segs.size());
    std::vector<Block> blocks(segs.size());
    std::vector<std::size_t> long_segs;
    std::uint64_t entries = 0;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        Bounds2 b = Bounds2::from_points({segs[i].start, segs[i].end});
        blocks[i] = {grid.col(b.min.x), grid.row(b.min.y), grid.col(b.max.x), grid.row(b.max.y)};
        if (blocks[i].cells() > MAX_BLOCK_CELLS) {
            long_segs.push_back(i);
        } else {
            entries += blocks[i].cells();
        }
    }
    if (min_pairs(entries, grid.n * grid.n) > MAX_ENUMERATED) return false;

    std::vector<std::vector<std::uint32_t>> cells(grid.n * grid.n);
    std::vector<char> is_long(segs.size(), 0);
    for (std::size_t i : long_segs) is_long[i] = 1;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (is_long[i]) continue;
        const Block& bl = blocks[i];
        for (std::size_t y = bl.y0; y <= bl.y1; ++y)
            for (std::size_t x = bl.x0; x <= bl.x1; ++x) cells[y * grid.n + x].push_back(static_cast<std::uint32_t>(i));
    }
    std::uint64_t enumerated = 0;
    for (const auto& cell : cells) {
        const std::uint64_t k = cell.size();
        if (k > 1) enumerated += k * (k - 1) / 2;
    }
    if (enumerated > MAX_ENUMERATED) return false;

    std::uint64_t tested = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::size_t cx = c % grid.n;
        const std::size_t cy = c / grid.n;
        const auto& cell = cells[c];
        for (std::size_t p = 0; p < cell.size(); ++p) {
            for (std::size_t q = p + 1; q < cell.size(); ++q) {
                const Block& a = blocks[cell[p]];
                const Block& b = blocks[cell[q]];
                // Test each pair once: in the first cell the two blocks share.
                if (std::max(a.x0, b.x0) != cx || std::max(a.y0, b.y0) != cy) continue;
                if (++tested > MAX_TESTED) return false;
                split_pair(segs, splits, cell[p], cell[q]);
            }
        }
    }
    for (std::size_t i : long_segs) {
        for (std::size_t j = 0; j < segs.size(); ++j) {
            if (j == i || (is_long[j] && j < i)) continue;
            if (++tested > MAX_TESTED) return false;
            split_pair(segs, splits, i, j);
        }
    }
    return true;
}

struct KeyHash {
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const noexcept {
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(k.first) * 0x9E3779B97F4A7C15ull ^
                                          static_cast<std::uint64_t>(k.second));
    }
};

// Turns the split segments into welded vertices and edges.
class Welder {
public:
    Welder(Graph& g, Vec2 origin, double tol) : g_(g), origin_(origin), tol_(tol) {}

    std::size_t vertex_of(Vec2 p) {
        std::pair<std::int64_t, std::int64_t> key{ostrel::base::sat_cast<std::int64_t>(std::round((p.x - origin_.x) / tol_)),
                                                  ostrel::base::sat_cast<std::int64_t>(std::round((p.y - origin_.y) / tol_))};
        auto [it, inserted] = keys_.try_emplace(key, g_.vertices.size());
        if (inserted) {
            g_.vertices.push_back(p);
            g_.adjacency.emplace_back();
        }
        return it->second;
    }

    void add_edge(std::size_t a, std::size_t b, std::size_t source) {
        // Every edge made here is recorded, so the map also answers "already linked"
        // without scanning adjacency lists.
        if (!g_.edge_sources.try_emplace(edge_key(a, b), source).second) return;
        g_.adjacency[a].push_back(b);
        g_.adjacency[b].push_back(a);
    }

private:
    Graph& g_;
    Vec2 origin_;
    double tol_;
    std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::size_t, KeyHash> keys_;
};

void weld_segments(const Collected& c, std::vector<std::vector<double>>& splits, Vec2 origin, double tol,
                   Graph& g) {
    Welder welder(g, origin, tol);
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
        std::vector<double>& ts = splits[i];
        std::sort(ts.begin(), ts.end(), total_less);
        const LineSeg& s = c.segments[i];
        const Vec2 d = s.end - s.start;
        std::size_t prev = welder.vertex_of(s.start);
        g.starts.emplace_back(prev, c.sources[i]);
        double last = ts.front();
        for (std::size_t k = 1; k < ts.size(); ++k) {
            if (std::fabs(ts[k] - last) < SPLIT_DEDUP) continue;
            last = ts[k];
            std::size_t v = welder.vertex_of(s.start + d * ts[k]);
            if (v != prev) welder.add_edge(prev, v, c.sources[i]);
            prev = v;
        }
    }
}

// Joins pairs of dangling ends that lie within `gap` of each other, each end at
// most once, nearest candidate first.
void bridge_gaps(Graph& g, double gap) {
    std::vector<std::size_t> ends;
    for (std::size_t v = 0; v < g.vertices.size() && ends.size() < MAX_ENDS; ++v)
        if (g.adjacency[v].size() == 1) ends.push_back(v);
    std::stable_sort(ends.begin(), ends.end(),
                     [&](std::size_t a, std::size_t b) { return total_less(g.vertices[a].x, g.vertices[b].x); });

    std::vector<char> used(ends.size(), 0);
    std::uint64_t budget = BRIDGE_BUDGET;
    bool exhausted = false;
    for (std::size_t k = 0; k < ends.size() && !exhausted; ++k) {
        if (used[k]) continue;
        const std::size_t v = ends[k];
        const Vec2 p = g.vertices[v];
        const double low = p.x - gap;
        auto first = std::partition_point(ends.begin(), ends.end(),
                                          [&](std::size_t e) { return total_less(g.vertices[e].x, low); });
        std::optional<std::size_t> best;
        double best_d = 0.0;
        for (auto m = static_cast<std::size_t>(first - ends.begin()); m < ends.size(); ++m) {
            const Vec2 q = g.vertices[ends[m]];
            if (!(q.x <= p.x + gap)) break;
            if (budget == 0) {
                exhausted = true;
                break;
            }
            --budget;
            if (m == k || used[m]) continue;
            // An unused end still has its single original neighbour.
            if (g.adjacency[v].front() == ends[m]) continue;
            double d = p.dist(q);
            if (d <= gap && (!best || d < best_d)) {
                best = m;
                best_d = d;
            }
        }
        if (!best) continue;
        const std::size_t w = ends[*best];
        auto inherited = g.edge_sources.find(edge_key(v, g.adjacency[v].front()));
        if (inherited != g.edge_sources.end()) g.edge_sources.try_emplace(edge_key(v, w), inherited->second);
        g.adjacency[v].push_back(w);
        g.adjacency[w].push_back(v);
        used[k] = 1;
        used[*best] = 1;
    }
}

}  // namespace

void split_pair(std::span<const LineSeg> segments, std::vector<std::vector<double>>& splits, std::size_t i,
                std::size_t j) {
    if (i >= segments.size() || j >= segments.size() || i >= splits.size() || j >= splits.size()) return;
    const LineSeg& a = segments[i];
    const LineSeg& b = segments[j];
    const Vec2 da = a.end - a.start;
    const Vec2 db = b.end - b.start;
    const double c = da.cross(db);
    if (std::fabs(c) < PARALLEL_EPS * nan_max(da.len() * db.len(), 1e-300)) return;
    const Vec2 w = b.start - a.start;
    const double s = w.cross(db) / c;
    const double u = w.cross(da) / c;
    const double lo = -SPLIT_SLACK;
    const double hi = 1.0 + SPLIT_SLACK;
    if (!(s >= lo && s <= hi && u >= lo && u <= hi)) return;
    const Vec2 x = a.start + da * s;
    const double ta = project(a, x);
    const double tb = project(b, x);
    // Only coordinates near the double limit get here without finite positions.
    if (!std::isfinite(ta) || !std::isfinite(tb)) return;
    splits[i].push_back(ta);
    splits[j].push_back(tb);
}

std::optional<Graph> build_gap(std::span<const Polyline> polylines, double merge_tol, double gap_tol) {
    const double tol = nan_max(merge_tol, MERGE_FLOOR);
    std::optional<Collected> collected = collect_segments(polylines, tol);
    if (!collected) return std::nullopt;

    Bounds2 bounds;
    for (const LineSeg& s : collected->segments) {
        bounds.extend(s.start);
        bounds.extend(s.end);
    }
    std::vector<std::vector<double>> splits(collected->segments.size(), std::vector<double>{0.0, 1.0});
    if (!find_splits(collected->segments, bounds, splits)) return std::nullopt;

    Graph g;
    weld_segments(*collected, splits, bounds.min, tol, g);
    if (std::isfinite(gap_tol) && gap_tol > merge_tol) bridge_gaps(g, gap_tol);
    return g;
}

}  // namespace quorvane::geom::region
