#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "quorvane/render/hatch.hpp"

namespace quorvane::render::hatch {

namespace {

using geom::Vec2;
using Triple = std::array<std::uint64_t, 3>;

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v); }

// The start of the lexicographically least rotation, in linear time.
std::size_t least_rotation(const Key& s) {
    const std::size_t n = s.size();
    std::size_t i = 0, j = 1, k = 0;
    while (i < n && j < n && k < n) {
        const Triple& a = s[(i + k) % n];
        const Triple& b = s[(j + k) % n];
        if (a == b) {
            ++k;
            continue;
        }
        if (a > b) i += k + 1;
        else j += k + 1;
        if (i == j) ++j;
        k = 0;
    }
    return std::min(i, j);
}

Key rotated_least(const Key& s) {
    if (s.empty()) return s;
    Key out(s);
    std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(least_rotation(s)), out.end());
    return out;
}

// Whether b repeats a point by point within 1e-4, under some cyclic shift, either way round.
bool repeats(const Polygon& a, const Polygon& b) {
    const std::size_t n = a.size();
    auto near = [](Vec2 p, Vec2 q) { return std::fabs(p.x - q.x) <= 1e-4 && std::fabs(p.y - q.y) <= 1e-4; };
    for (std::size_t shift = 0; shift < n; ++shift) {
        bool same = true, reversed = true;
        for (std::size_t i = 0; i < n && (same || reversed); ++i) {
            same = same && near(a[i], b[(i + shift) % n]);
            reversed = reversed && near(a[i], b[(shift + n - i) % n]);
        }
        if (same || reversed) return true;
    }
    return false;
}

// Even-odd crossing test with a ray towards +x.
bool contains(const Polygon& poly, Vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

std::optional<Vec2> probe(const Polygon& poly) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const Vec2 mid{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
        if (std::hypot(b.x - a.x, b.y - a.y) > 1e-12 && std::isfinite(mid.x) && std::isfinite(mid.y)) return mid;
    }
    return std::nullopt;
}

std::vector<Polygon> without_repeats(std::vector<Polygon> polys) {
    std::vector<Polygon> kept;
    std::uint64_t budget = REPEAT_BUDGET;
    for (Polygon& p : polys) {
        bool repeat = false;
        for (const Polygon& k : kept) {
            if (budget == 0 || k.size() != p.size()) continue;
            const std::uint64_t cost = 2 * std::uint64_t{p.size()} * p.size();
            if (cost > budget) {
                budget = 0;
                break;
            }
            budget -= cost;
            if (repeats(k, p)) {
                repeat = true;
                break;
            }
        }
        if (!repeat) kept.push_back(std::move(p));
    }
    return kept;
}

std::vector<Polygon> by_island_style(std::vector<Polygon> polys, std::uint8_t style) {
    if (style == 0) return polys;
    std::uint64_t points = 0;
    for (const Polygon& p : polys) points += p.size();
    if (points * polys.size() > ISLAND_LIMIT) return polys;
    const std::size_t deepest = style == 1 ? 1 : 0;
    std::vector<Polygon> kept;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        const auto at = probe(polys[i]);
        std::size_t depth = 0;
        if (at)
            for (std::size_t j = 0; j < polys.size(); ++j)
                if (j != i && polys[j].size() > 2 && contains(polys[j], *at)) ++depth;
        if (!at || depth <= deepest) kept.push_back(polys[i]);
    }
    return kept;
}

}  // namespace

Key canonical_key(const doc::HatchLoop& loop) {
    const auto& v = loop.vertices;
    const std::size_t n = v.size();
    Key fwd, back;
    fwd.reserve(n);
    back.reserve(n);
    for (const auto& p : v) fwd.push_back({bits(p.p.x), bits(p.p.y), bits(p.bulge)});
    // Reversed, each vertex carries the negated bulge of the segment that now starts at it.
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = n - 1 - k;
        const std::size_t seg = (at + n - 1) % n;
        back.push_back({bits(v[at].p.x), bits(v[at].p.y), bits(-v[seg].bulge)});
    }
    Key a = rotated_least(fwd), b = rotated_least(back);
    return std::min(a, b);
}

std::vector<Polygon> fill_loops(const doc::Hatch& hatch, double tolerance) {
    std::set<Key> seen;
    std::size_t budget = LOOP_POINT_BUDGET;
    std::vector<Polygon> polys;
    for (const doc::HatchLoop& loop : hatch.loops) {
        if (!seen.insert(canonical_key(loop)).second) continue;
        Polygon p = loop.polyline().tessellate_within(budget, tolerance);
        if (p.size() > 1 && p.back() == p.front()) p.pop_back();
        if (p.size() > 2) polys.push_back(std::move(p));
    }
    return by_island_style(without_repeats(std::move(polys)), hatch.style);
}

}  // namespace quorvane::render::hatch
