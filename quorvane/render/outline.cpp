#include "quorvane/render/outline.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <map>
#include <optional>
#include <tuple>

#include "quorvane/geom/bounds.hpp"

namespace quorvane::render::outline {

namespace {

using geom::Vec2;
using Key = std::pair<std::uint64_t, std::uint64_t>;

Key key(Vec2 p) { return {std::bit_cast<std::uint64_t>(p.x), std::bit_cast<std::uint64_t>(p.y)}; }

struct Edge {
    Vec2 a, b;
};

bool point_less(Vec2 p, Vec2 q) {
    if (const auto c = std::strong_order(p.x, q.x); c != 0) return c < 0;
    return std::strong_order(p.y, q.y) < 0;
}

// Pieces of the line covered by an odd number of intervals.
void odd_cover(double y, const std::vector<std::pair<double, double>>& intervals, std::vector<Edge>& out) {
    std::vector<double> ends;
    for (const auto& [lo, hi] : intervals) ends.insert(ends.end(), {lo, hi});
    std::sort(ends.begin(), ends.end(), [](double a, double b) { return std::strong_order(a, b) < 0; });
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<int> diff(ends.size(), 0);
    const auto index = [&](double v) { return std::lower_bound(ends.begin(), ends.end(), v, [](double a, double b) { return std::strong_order(a, b) < 0; }) - ends.begin(); };
    for (const auto& [lo, hi] : intervals) {
        ++diff[index(lo)];
        --diff[index(hi)];
    }
    int sum = 0;
    std::optional<std::pair<double, double>> piece;
    for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
        sum += diff[k];
        if ((sum & 1) == 0) continue;
        if (piece && piece->second == ends[k]) {
            piece->second = ends[k + 1];
            continue;
        }
        if (piece) out.push_back({{piece->first, y}, {piece->second, y}});
        piece = std::pair{ends[k], ends[k + 1]};
    }
    if (piece) out.push_back({{piece->first, y}, {piece->second, y}});
}

std::vector<std::vector<Vec2>> chain(std::vector<Edge> edges) {
    for (Edge& e : edges) {
        if (point_less(e.b, e.a)) std::swap(e.a, e.b);
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) {
        if (point_less(p.a, q.a)) return true;
        if (point_less(q.a, p.a)) return false;
        return point_less(p.b, q.b);
    });
    std::map<Key, std::vector<std::size_t>> at;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        at[key(edges[i].a)].push_back(i);
        at[key(edges[i].b)].push_back(i);
    }
    std::vector<bool> taken(edges.size(), false);
    std::vector<std::vector<Vec2>> out;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (taken[i]) continue;
        taken[i] = true;
        std::vector<Vec2> line{edges[i].a, edges[i].b};
        while (true) {
            const auto& list = at[key(line.back())];
            const auto next = std::find_if(list.begin(), list.end(), [&](std::size_t k) { return !taken[k]; });
            if (next == list.end()) break;
            taken[*next] = true;
            const Edge& e = edges[*next];
            line.push_back(key(e.a) == key(line.back()) ? e.b : e.a);
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace

std::vector<std::vector<Vec2>> fill_outlines(const std::vector<Vec2>& tris) {
    if (tris.size() > MAX_TRACED_POINTS) {
        const geom::Bounds2 b = geom::Bounds2::from_points(tris);
        if (b.is_empty()) return {};
        return {{b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}, b.min}};
    }
    std::map<std::pair<Key, Key>, std::pair<Edge, std::size_t>> counted;
    std::map<std::uint64_t, std::pair<double, std::vector<std::pair<double, double>>>> horizontal;
    for (std::size_t i = 0; i + 3 <= tris.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const Vec2 a = tris[i + k] + Vec2{0.0, 0.0}, b = tris[i + (k + 1) % 3] + Vec2{0.0, 0.0};
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
            if (key(a) == key(b)) continue;
            if (key(a).second == key(b).second) {
                auto& h = horizontal[key(a).second];
                h.first = a.y;
                h.second.emplace_back(std::min(a.x, b.x), std::max(a.x, b.x));
                continue;
            }
            const auto pair = key(a) < key(b) ? std::pair{key(a), key(b)} : std::pair{key(b), key(a)};
            auto& slot = counted[pair];
            slot.first = Edge{a, b};
            ++slot.second;
        }
    }
    std::vector<Edge> boundary;
    for (const auto& [k, v] : counted) {
        if (v.second % 2 == 1) boundary.push_back(v.first);
    }
    for (const auto& [bits, h] : horizontal) odd_cover(h.first, h.second, boundary);
    return chain(std::move(boundary));
}

}  // namespace quorvane::render::outline
