#include "quorvane/geom/region_faces.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::geom::region {

namespace {

constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
constexpr std::size_t MAX_FACES_TRIED = 64;

// Direction of `d` in [0, 2*pi); 0 when not finite.
double direction(Vec2 d) { return norm_angle(std::atan2(d.y, d.x)); }

// Whether the segment a-b straddles the horizontal line through `y`, and where.
std::optional<double> crossing_x(Vec2 a, Vec2 b, double y) {
    if ((a.y > y) == (b.y > y)) return std::nullopt;
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

// The neighbour of `cur` reached by the sharpest left turn when arriving from `prev`.
std::optional<std::size_t> next_vertex(const Graph& g, std::size_t prev, std::size_t cur) {
    const double back = direction(g.vertices[prev] - g.vertices[cur]);
    const auto& nbs = g.adjacency[cur];
    std::optional<std::size_t> best;
    double best_turn = 0.0;
    for (std::size_t nb : nbs) {
        // At a dead end the walk turns back; otherwise it never goes straight back.
        if (nb == prev && nbs.size() != 1) continue;
        if (nb >= g.vertices.size()) return std::nullopt;
        double turn = norm_angle(back - direction(g.vertices[nb] - g.vertices[cur]));
        if (turn < ANGLE_EPS) turn = TAU;
        if (!best || turn < best_turn) {
            best = nb;
            best_turn = turn;
        }
    }
    return best;
}

}  // namespace

double signed_area(std::span<const Vec2> pts) {
    if (pts.empty()) return 0.0;
    const Vec2 o = pts[0];
    double sum = 0.0;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        const Vec2 next = pts[(k + 1) % pts.size()];
        sum += (pts[k] - o).cross(next - o);
    }
    return sum * 0.5;
}

bool contains(std::span<const Vec2> pts, Vec2 q) {
    bool inside = false;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        auto x = crossing_x(pts[k], pts[(k + 1) % pts.size()], q.y);
        if (x && *x > q.x) inside = !inside;
    }
    return inside;
}

std::optional<std::vector<Vec2>> points(const Graph& g, const Loop& loop) {
    std::vector<Vec2> out;
    out.reserve(loop.size());
    for (std::size_t v : loop) {
        if (v >= g.vertices.size()) return std::nullopt;
        out.push_back(g.vertices[v]);
    }
    return out;
}

std::optional<Loop> trace(const Graph& g, std::size_t a, std::size_t b, std::size_t step_limit) {
    const std::size_t n = g.vertices.size();
    if (g.adjacency.size() < n) return std::nullopt;
    Loop loop{a};
    std::size_t prev = a;
    std::size_t cur = b;
    for (std::size_t steps = 1;; ++steps) {
        loop.push_back(cur);
        if (cur >= n || prev >= n) return std::nullopt;
        std::optional<std::size_t> next = next_vertex(g, prev, cur);
        if (!next) return std::nullopt;
        if (*next == b && cur == a) {
            loop.pop_back();
            return loop;
        }
        if (steps >= step_limit) return std::nullopt;
        prev = cur;
        cur = *next;
    }
}

std::optional<Loop> outer_face(const Graph& g, Vec2 p) {
    struct Hit {
        double x;
        std::size_t i, j;
    };
    const std::size_t n = std::min(g.vertices.size(), g.adjacency.size());
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j : g.adjacency[i]) {
            if (j <= i || j >= n) continue;
            auto x = crossing_x(g.vertices[i], g.vertices[j], p.y);
            if (x && *x > p.x) hits.push_back({*x, i, j});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return total_less(a.x, b.x); });

    const std::size_t limit = std::max<std::size_t>(n > NONE / 2 ? NONE : 2 * n, 16);
    const std::size_t tried = std::min(hits.size(), MAX_FACES_TRIED);
    for (std::size_t k = 0; k < tried; ++k) {
        const Hit& h = hits[k];
        const Vec2 pi = g.vertices[h.i];
        const bool left = (g.vertices[h.j] - pi).cross(p - pi) > 0.0;
        std::optional<Loop> loop = left ? trace(g, h.i, h.j, limit) : trace(g, h.j, h.i, limit);
        if (!loop || loop->size() <= 2) continue;
        std::optional<std::vector<Vec2>> pts = points(g, *loop);
        if (pts && signed_area(*pts) > 0.0 && contains(*pts, p)) return loop;
    }
    return std::nullopt;
}

std::vector<std::size_t> components(const Graph& g) {
    const std::size_t n = std::min(g.vertices.size(), g.adjacency.size());
    std::vector<std::size_t> comp(n, NONE);
    std::vector<std::size_t> stack;
    std::size_t next = 0;
    for (std::size_t v = 0; v < n; ++v) {
        if (comp[v] != NONE) continue;
        comp[v] = next;
        stack.push_back(v);
        while (!stack.empty()) {
            const std::size_t u = stack.back();
            stack.pop_back();
            for (std::size_t w : g.adjacency[u]) {
                if (w < n && comp[w] == NONE) {
                    comp[w] = next;
                    stack.push_back(w);
                }
            }
        }
        ++next;
    }
    return comp;
}

Graph prune(const Graph& g) {
    const std::size_t n = std::min(g.vertices.size(), g.adjacency.size());
    // Pruned vertices are only marked while the stack runs and dropped from the
    // lists once at the end: erasing from a hub's list at every step would make a
    // star of many strokes quadratic.
    std::vector<char> dead(n, 0);
    std::vector<std::size_t> degree(n);
    std::vector<std::size_t> stack;
    for (std::size_t v = 0; v < n; ++v) {
        degree[v] = g.adjacency[v].size();
        if (degree[v] == 1) stack.push_back(v);
    }
    while (!stack.empty()) {
        const std::size_t v = stack.back();
        stack.pop_back();
        if (degree[v] != 1) continue;
        std::size_t u = NONE;
        for (std::size_t w : g.adjacency[v])
            if (w < n && !dead[w]) u = w;
        dead[v] = 1;
        degree[v] = 0;
        if (u == NONE) continue;
        if (--degree[u] == 1) stack.push_back(u);
    }

    Graph out;
    out.vertices = g.vertices;
    out.adjacency.resize(g.vertices.size());
    for (std::size_t v = 0; v < n; ++v) {
        if (dead[v]) continue;
        for (std::size_t w : g.adjacency[v])
            if (w < n && !dead[w]) out.adjacency[v].push_back(w);
    }
    return out;
}

std::optional<std::vector<Vec2>> outside(const Graph& g, std::size_t v, std::size_t step_limit) {
    if (v >= g.vertices.size() || v >= g.adjacency.size() || g.adjacency[v].empty()) return std::nullopt;
    std::size_t best = NONE;
    double best_angle = 0.0;
    for (std::size_t nb : g.adjacency[v]) {
        if (nb >= g.vertices.size()) return std::nullopt;
        double angle = direction(g.vertices[nb] - g.vertices[v]);
        if (angle > PI) angle -= TAU;
        if (best == NONE || angle >= best_angle) {
            best = nb;
            best_angle = angle;
        }
    }
    std::optional<Loop> loop = trace(g, v, best, step_limit);
    if (!loop) return std::nullopt;
    std::optional<std::vector<Vec2>> pts = points(g, *loop);
    if (pts) std::reverse(pts->begin(), pts->end());
    return pts;
}

}  // namespace quorvane::geom::region
