#include "quorvane/engine/snap/iso.hpp"

#include <cmath>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/snap/snap_curve.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::snap::iso {

namespace {

constexpr double HALF_SQRT3 = 0.8660254037844386;
constexpr double DEG = geom::PI / 180.0;

Vec2 finite_or(Vec2 p, Vec2 fallback) { return finite(p) ? p : fallback; }

Vec2 iso_constrain(const Settings& s, Vec2 d_world, Vec2 base, Vec2 cursor, double u) {
    const Vec2 d = turned(d_world, -u);
    const auto [first, second] = s.plane.axes_degrees();
    const Vec2 a1 = Vec2::polar(first * DEG);
    const Vec2 a2 = Vec2::polar(second * DEG);
    const double p1 = d.dot(a1);
    const double p2 = d.dot(a2);
    Vec2 axis = std::abs(p2) > std::abs(p1) ? a2 : a1;
    if ((std::abs(p2) > std::abs(p1) ? p2 : p1) < 0.0) axis = -axis;
    const Vec2 w = turned(axis, u);
    return finite_or(base + w * d_world.dot(w), cursor);
}

Vec2 lattice_point(double i, double j, double c) {
    return {i * HALF_SQRT3 * c, i * c / 2 + j * c};
}

// The interval of t for which base + t·dir stays within [lo, hi] on one axis;
// none when the line runs outside the slab.
bool clip_slab(double base, double dir, double lo, double hi, double& t0, double& t1) {
    if (std::abs(dir) < 1e-15) return base >= lo && base <= hi;
    double a = (lo - base) / dir;
    double b = (hi - base) / dir;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return true;
}

bool is_major(double k, std::uint32_t every) {
    const double n = every == 0 ? 1.0 : static_cast<double>(every);
    return std::fmod(k, n) == 0.0;
}

// One family's lines, or none when the view needs too many of them.
std::optional<std::vector<GridLine>> family(const geom::Bounds2& b, double theta, std::uint32_t every, double spacing,
                                            Vec2 origin) {
    const Vec2 d = Vec2::polar(theta);
    const Vec2 n = d.perp();
    const double e = n.dot(origin);
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Vec2 p : {b.min, b.max, Vec2{b.min.x, b.max.y}, Vec2{b.max.x, b.min.y}}) {
        lo = std::min(lo, n.dot(p) - e);
        hi = std::max(hi, n.dot(p) - e);
    }
    const double k0 = std::floor(lo / spacing);
    const double k1 = std::ceil(hi / spacing);
    if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 > MAX_FAMILY_STEPS) return std::nullopt;
    std::vector<GridLine> out;
    for (double k = k0; k <= k1; k += 1.0) {
        const Vec2 base = n * (k * spacing + e);
        double t0 = -std::numeric_limits<double>::infinity();
        double t1 = std::numeric_limits<double>::infinity();
        if (!clip_slab(base.x, d.x, b.min.x, b.max.x, t0, t1) || !clip_slab(base.y, d.y, b.min.y, b.max.y, t0, t1)) {
            continue;
        }
        if (std::isfinite(t0) && std::isfinite(t1) && t0 < t1) out.push_back({base + d * t0, base + d * t1, is_major(k, every)});
    }
    return out;
}

}  // namespace

std::optional<IsoPlane> IsoPlane::parse(std::string_view text) {
    const std::string lower = ostrel::base::to_ascii_lower(ostrel::base::trim_unicode(text));
    if (lower.empty()) return std::nullopt;
    for (const Kind k : {Left, Top, Right}) {
        if (IsoPlane{k}.name().starts_with(lower)) return IsoPlane{k};
    }
    return std::nullopt;
}

std::string_view IsoPlane::name() const {
    switch (kind) {
        case Top: return "top";
        case Right: return "right";
        default: return "left";
    }
}

std::pair<double, double> IsoPlane::axes_degrees() const {
    switch (kind) {
        case Top: return {30.0, 150.0};
        case Right: return {30.0, 90.0};
        default: return {90.0, 150.0};
    }
}

Vec2 constrain(const Settings& s, Vec2 base, Vec2 cursor) {
    const Vec2 d = cursor - base;
    const double u = std::isfinite(s.ucs_rotation) ? s.ucs_rotation : 0.0;
    if (s.isometric) return iso_constrain(s, d, base, cursor, u);
    if (u != 0.0) {
        Vec2 local = turned(d, -u);
        if (std::abs(local.x) >= std::abs(local.y)) {
            local.y = 0.0;
        } else {
            local.x = 0.0;
        }
        return finite_or(base + turned(local, u), cursor);
    }
    return std::abs(d.x) >= std::abs(d.y) ? Vec2{cursor.x, base.y} : Vec2{base.x, cursor.y};
}

Vec2 ortho(const Settings& s, Vec2 base, Vec2 cursor) {
    const Vec2 p = constrain(s, base, cursor);
    const double step = s.snap_unit.y;
    if (!s.isometric || !s.snap_mode || !(step > 1e-12) || !std::isfinite(step)) return p;
    const double h = (p - base).len();
    const double length = step * std::round(h / step);
    const Vec2 dir = h <= 1e-9 ? Vec2{} : (p - base) / h;
    return finite_or(base + dir * length, p);
}

Vec2 lattice_snap(Vec2 cursor, double spacing, Vec2 origin, double rotation) {
    const double c = spacing;
    if (!(c > 1e-12) || !std::isfinite(c)) return cursor;
    const double r = std::isfinite(rotation) ? rotation : 0.0;
    const Vec2 local = turned(cursor - origin, -r);
    const double a = local.x / (HALF_SQRT3 * c);
    if (!std::isfinite(a)) return cursor;
    const double b = (local.y - (c / 2) * a) / c;
    if (!std::isfinite(b)) return cursor;
    const double i = std::floor(a);
    const double j = std::floor(b);
    Vec2 best;
    double best_dist = std::numeric_limits<double>::infinity();
    bool first = true;
    for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        const Vec2 q = lattice_point(i + di, j + dj, c);
        double dist = q.dist(local);
        if (std::isnan(dist)) dist = std::numeric_limits<double>::infinity();
        if (first || dist < best_dist) {
            best = q;
            best_dist = dist;
            first = false;
        }
    }
    return finite_or(turned(best, r) + origin, cursor);
}

std::vector<GridLine> families(const geom::Bounds2& visible, const std::vector<double>& angles_deg,
                               std::uint32_t major_every, double spacing, Vec2 origin, double rotation) {
    if (!finite(visible.min) || !finite(visible.max) || !finite(origin)) return {};
    const double r = std::isfinite(rotation) ? rotation : 0.0;
    std::vector<GridLine> out;
    for (const double angle : angles_deg) {
        auto lines = family(visible, angle * DEG + r, major_every, spacing, origin);
        if (!lines) return {};
        out.insert(out.end(), lines->begin(), lines->end());
    }
    return out;
}

}  // namespace quorvane::engine::snap::iso
