#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/render/pen.hpp"

namespace quorvane::render::pen {

namespace {

using geom::Vec2;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Twelve steps per half turn, at least one and at most 24.
void fan(std::vector<Vec2>& out, Vec2 centre, double radius, double a0, double sweep) {
    const double steps = std::ceil(std::abs(sweep) / std::numbers::pi * 12.0);
    const int m = std::clamp(std::isfinite(steps) ? static_cast<int>(steps) : 1, 1, 24);
    Vec2 prev = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
    for (int i = 1; i <= m; ++i) {
        const double a = a0 + i * sweep / m;
        const Vec2 next = centre + Vec2{std::cos(a), std::sin(a)} * radius;
        add_triangle(out, centre, prev, next);
        prev = next;
    }
}

std::vector<Vec2> kept_points(std::span<const Vec2> points, double eps) {
    std::vector<Vec2> kept;
    kept.reserve(points.size());
    for (const Vec2& p : points) {
        if (!finite(p)) continue;
        if (!kept.empty() && (p - kept.back()).len() <= eps) continue;
        kept.push_back(p);
    }
    return kept;
}

void join(std::vector<Vec2>& out, std::uint8_t style, Vec2 a, Vec2 v, Vec2 b, double hw) {
    const Vec2 d0 = (v - a).normalized(), d1 = (b - v).normalized();
    const double c = d0.cross(d1);
    if (std::abs(c) <= 1e-12 && d0.dot(d1) > 0.0) return;
    const double s = c > 0.0 ? -hw : hw;
    const Vec2 a0 = d0.perp() * s, a1 = d1.perp() * s;
    const Vec2 L = v + a0, M = v + a1;
    const Vec2 u = (a0 + a1).normalized();
    switch (style) {
        case Miter: {
            const double k = a0.dot(u) / hw;
            const double r = k > 1e-9 ? 1.0 / k : INFINITY;
            if (r <= 10.0) {
                const Vec2 F = v + u * (r * hw);
                add_triangle(out, v, L, F);
                add_triangle(out, v, F, M);
                return;
            }
            add_triangle(out, v, L, M);
            return;
        }
        case Bevel: add_triangle(out, v, L, M); return;
        case JoinDiamond:
            add_triangle(out, v, L, M);
            add_triangle(out, L, v + u * hw, M);
            return;
        default: round_fan(out, v, hw, a0, a1); return;
    }
}

}  // namespace

void add_triangle(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c) {
    const double d = (b - a).cross(c - a);
    if (!std::isfinite(d) || std::abs(d) <= 1e-300) return;
    out.push_back(a);
    if (d > 0.0) {
        out.push_back(b);
        out.push_back(c);
    } else {
        out.push_back(c);
        out.push_back(b);
    }
}

void round_fan(std::vector<Vec2>& out, Vec2 centre, double radius, Vec2 from, Vec2 to) {
    const double a0 = std::atan2(from.y, from.x);
    double sweep = std::atan2(to.y, to.x) - a0;
    while (sweep > std::numbers::pi) sweep -= 2.0 * std::numbers::pi;
    while (sweep < -std::numbers::pi) sweep += 2.0 * std::numbers::pi;
    fan(out, centre, radius, a0, sweep);
}

void cap(std::vector<Vec2>& out, std::uint8_t end, Vec2 p, Vec2 dir, double hw) {
    const Vec2 n = dir.perp() * hw, t = dir * hw;
    switch (end) {
        case Butt: return;
        case EndSquare:
            add_triangle(out, p + n, p - n, p - n + t);
            add_triangle(out, p + n, p - n + t, p + n + t);
            return;
        case EndDiamond: add_triangle(out, p + n, p - n, p + t); return;
        default: fan(out, p, hw, std::atan2(n.y, n.x), -std::numbers::pi); return;
    }
}

std::vector<Vec2> stroke(std::span<const Vec2> points, std::uint8_t end, std::uint8_t join_style, double hw) {
    std::vector<Vec2> out;
    if (!(std::isfinite(hw) && hw > 0.0) || points.empty()) return out;
    std::vector<Vec2> p = kept_points(points, 1e-9 * hw);
    if (p.empty()) return out;
    if (p.size() == 1) {
        cap(out, end, p[0], {1.0, 0.0}, hw);
        cap(out, end, p[0], {-1.0, 0.0}, hw);
        return out;
    }
    const bool closed = p.size() >= 3 && (p.front() - p.back()).len() <= 1e-9 * hw;
    if (closed) p.pop_back();
    const std::size_t n = p.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        const Vec2 d = b - a;
        const double l = d.len();
        const Vec2 off = l > 1e-9 ? d.perp() / l * hw : Vec2{0.0, 0.0};
        add_triangle(out, a + off, a - off, b - off);
        add_triangle(out, a + off, b - off, b + off);
    }
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
        join(out, join_style, p[(i + n - 1) % n], p[i], p[(i + 1) % n], hw);
    if (!closed) {
        cap(out, end, p[0], (p[0] - p[1]).normalized(), hw);
        cap(out, end, p[n - 1], (p[n - 1] - p[n - 2]).normalized(), hw);
    }
    return out;
}

}  // namespace quorvane::render::pen
