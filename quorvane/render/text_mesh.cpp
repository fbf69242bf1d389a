#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <tuple>
#include <unordered_map>

#include "quorvane/fonts/ttf_outline.hpp"
#include "quorvane/render/text.hpp"

namespace quorvane::render::text {

namespace {

using Key = std::tuple<std::uint64_t, std::uint64_t, std::uint32_t, std::uint16_t, std::uint8_t, std::int16_t>;

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = 0;
        auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::get<0>(k));
        mix(std::get<1>(k));
        mix(std::get<2>(k));
        mix(std::get<3>(k));
        mix(std::get<4>(k));
        mix(static_cast<std::uint16_t>(std::get<5>(k)));
        return h;
    }
};

struct Entry {
    fonts::ttf::SharedBytes font_data;  // keeps the address in the key from being reused
    std::uint32_t face_index = 0;
    SharedMesh mesh;
};

// Emptied whole when full; nothing iterates it, so its order never reaches output.
struct Cache {
    std::shared_mutex lock;
    std::unordered_map<Key, Entry, KeyHash> map;
    std::uint64_t bytes = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

Key key_of(const fonts::TextGlyph& g, const Detail& d) {
    const auto* data = g.face.data.get();
    const std::uint64_t addr = reinterpret_cast<std::uintptr_t>(data);
    const std::uint64_t len = data != nullptr ? data->size() : 0;
    const std::int16_t level = std::holds_alternative<Level>(d) ? std::get<Level>(d).n : 0;
    return {addr, len, g.face.index, g.gid, static_cast<std::uint8_t>(d.index()), level};
}

std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max() : a * b;
}

std::uint64_t cost_of(const Mesh& m) {
    std::uint64_t points = m.triangles.capacity();
    for (const Contour& c : *m.contours) points = sat_add(points, c.capacity());
    return sat_add(sat_add(sat_mul(16, points), sat_mul(24, m.contours->size())), 96);
}

bool tame(const std::vector<Contour>& contours) {
    std::uint64_t total = 0;
    for (const Contour& c : contours) {
        total = sat_add(total, c.size());
        for (const Vec2 p : c)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > MAX_OUTLINE_REACH ||
                std::fabs(p.y) > MAX_OUTLINE_REACH)
                return false;
    }
    return total <= MAX_OUTLINE_POINTS;
}

std::shared_ptr<const std::vector<Contour>> contours_at(const std::shared_ptr<const std::vector<Contour>>& outline,
                                                         const Detail& d) {
    if (std::holds_alternative<Full>(d)) return outline;
    auto out = std::make_shared<std::vector<Contour>>();
    if (const auto* level = std::get_if<Level>(&d)) {
        const double tol = std::ldexp(1.0, level->n);
        for (const Contour& c : *outline) out->push_back(simplify(c, tol));
        return out;
    }
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Contour& c : *outline)
        for (const Vec2 p : c) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    if (x0 <= x1) out->push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    return out;
}

void insert(const Key& key, const fonts::TextGlyph& g, const SharedMesh& mesh, std::uint64_t cost) {
    Cache& c = cache();
    std::unique_lock guard(c.lock);
    if (c.map.size() >= CACHE_ENTRIES) {
        c.map.clear();
        c.bytes = 0;
    } else if (sat_add(c.bytes, cost) > CACHE_BYTES) {
        c.map.clear();
        c.bytes = 0;
    } else if (c.map.contains(key)) {
        return;
    }
    c.bytes = sat_add(c.bytes, cost);
    c.map.insert_or_assign(key, Entry{g.face.data, g.face.index, mesh});
}

}  // namespace

Detail detail_for(double m0, double m1, double m2, double m3, double t) {
    const double c = std::hypot(std::hypot(m0, m1), std::hypot(m2, m3));
    if (!(t > 0.0) || !std::isfinite(t) || !(c > 0.0) || !std::isfinite(c)) return Full{};
    if (1000.0 * c <= 2.0 * t) return Box{};
    const double r = 0.25 * t / c;
    if (!std::isfinite(r) || r < 0.0625) return Full{};
    return Level{static_cast<std::int16_t>(std::clamp(std::floor(std::log2(r)), -4.0, 16.0))};
}

SharedMesh mesh(const fonts::TextGlyph& g, double m0, double m1, double m2, double m3, double tolerance) {
    const Detail d = detail_for(m0, m1, m2, m3, tolerance);
    const Key key = key_of(g, d);
    {
        std::shared_lock guard(cache().lock);
        if (auto it = cache().map.find(key); it != cache().map.end()) return it->second.mesh;
    }
    const fonts::ttf::SharedOutline outline = fonts::ttf::outline(g.face, true, g.gid);
    auto empty = std::make_shared<const std::vector<Contour>>();
    if (!outline || !outline->contours || !tame(*outline->contours))
        return std::make_shared<const Mesh>(Mesh{{}, empty});
    auto m = std::make_shared<Mesh>();
    m->contours = contours_at(outline->contours, d);
    m->triangles = triangulate(*m->contours);
    const std::uint64_t cost = cost_of(*m);
    SharedMesh shared = std::move(m);
    if (cost <= CACHE_BYTES) insert(key, g, shared, cost);
    return shared;
}

Contour simplify(const Contour& in, double tolerance) {
    if (in.size() <= 4) return in;
    Contour p = in;
    if (p.back() != p.front()) p.push_back(p.front());
    std::vector<bool> kept(p.size(), false);
    kept.front() = kept.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, p.size() - 1}};
    std::size_t steps = 0;
    while (!stack.empty()) {
        const auto [s, e] = stack.back();
        stack.pop_back();
        const Vec2 a = p[s];
        const Vec2 d{p[e].x - a.x, p[e].y - a.y};
        const double dd = d.x * d.x + d.y * d.y;
        double best = tolerance;
        std::size_t at = 0;
        for (std::size_t i = s + 1; i < e; ++i) {
            if (++steps > SIMPLIFY_STEPS) return in;
            Vec2 q = a;
            if (dd > 0.0) {
                const double t = std::clamp(((p[i].x - a.x) * d.x + (p[i].y - a.y) * d.y) / dd, 0.0, 1.0);
                q = {a.x + t * d.x, a.y + t * d.y};
            }
            const double dist = std::hypot(p[i].x - q.x, p[i].y - q.y);
            if (dist > best) best = dist, at = i;
        }
        if (at != 0) {
            kept[at] = true;
            stack.push_back({s, at});
            stack.push_back({at, e});
        }
    }
    Contour out;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (kept[i]) out.push_back(p[i]);
    if (out.size() <= 3) return in;
    return out;
}

std::size_t cache_entries() {
    std::shared_lock guard(cache().lock);
    return cache().map.size();
}

void clear_cache() {
    std::unique_lock guard(cache().lock);
    cache().map.clear();
    cache().bytes = 0;
}

}  // namespace quorvane::render::text
