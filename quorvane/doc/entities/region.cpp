#include "quorvane/doc/entities/region.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

namespace {

using geom::Bounds2;
using geom::Vec2;

constexpr double DBL_MAXV = std::numeric_limits<double>::max();

// max - min, taken as the largest finite value when finite ends overflow.
double extent(double lo, double hi) {
    const double d = hi - lo;
    if (std::isinf(d) && std::isfinite(lo) && std::isfinite(hi)) return DBL_MAXV;
    return d;
}

// The region's loop polygons with the box of each, for the containment walk.
// The box is kept as plain numbers: the walk tests it for every pair of loops.
struct Poly {
    std::vector<Vec2> pts;
    bool has_box = false;  // false when empty or holding a non-finite coordinate
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

    explicit Poly(std::vector<Vec2> points) : pts(std::move(points)) {
        if (pts.empty()) return;
        Bounds2 b;
        for (const Vec2& p : pts) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
            b.extend(p);
        }
        has_box = true;
        x0 = b.min.x, y0 = b.min.y, x1 = b.max.x, y1 = b.max.y;
    }

    bool box_excludes(Vec2 q) const { return has_box && (q.x < x0 || q.x > x1 || q.y < y0 || q.y > y1); }
};

// The midpoint of the first edge with a real length and a finite midpoint, the
// closing edge tried last.
std::optional<Vec2> sample_point(const std::vector<Vec2>& pts) {
    const std::size_t n = pts.size();
    for (std::size_t j = 1; j <= n; ++j) {
        const Vec2 a = pts[j - 1];
        const Vec2 b = pts[j % n];
        if (!((b - a).len() > 1e-12)) continue;
        const Vec2 m = midpoint(a, b);
        if (std::isfinite(m.x) && std::isfinite(m.y)) return m;
    }
    return std::nullopt;
}

// Even-odd crossing test.
bool contains(const std::vector<Vec2>& pts, Vec2 q) {
    const std::size_t n = pts.size();
    if (n < 3) return false;
    const Vec2* p = pts.data();
    bool inside = false;
    for (std::size_t j = 0, i = n - 1; j < n; i = j++) {
        const double xa = p[i].x, ya = p[i].y, xb = p[j].x, yb = p[j].y;
        if ((yb > q.y) != (ya > q.y) && q.x < xb + (q.y - yb) * (xa - xb) / (ya - yb)) inside = !inside;
    }
    return inside;
}

// Signed area of the point list as a fan about its first point.
double fan_area(const std::vector<Vec2>& p) {
    double sum = 0.0;
    for (std::size_t k = 1; k + 1 < p.size(); ++k) sum += (p[k] - p[0]).cross(p[k + 1] - p[0]);
    return sum / 2.0;
}

// Outer loops count counter-clockwise and holes clockwise, whatever order
// their points come in.
double loop_sign(const std::vector<Vec2>& p, bool outer) {
    double s = 1.0;
    if (p.size() >= 3) s = fan_area(p) >= 0.0 ? 1.0 : -1.0;
    return outer ? s : -s;
}

struct Moments {
    double a = 0.0, sx = 0.0, sy = 0.0, jxx = 0.0, jyy = 0.0, jxy = 0.0;

    // Green's theorem over the closed polygon, edge by edge.
    void add_loop(const std::vector<Vec2>& p, double s) {
        const std::size_t n = p.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Vec2 u = p[k];
            const Vec2 v = p[(k + 1) % n];
            const double c = s * (u.x * v.y - v.x * u.y);
            a += c / 2.0;
            sx += (u.x + v.x) * c / 6.0;
            sy += (u.y + v.y) * c / 6.0;
            jxx += (u.x * u.x + u.x * v.x + v.x * v.x) * c / 12.0;
            jyy += (u.y * u.y + u.y * v.y + v.y * v.y) * c / 12.0;
            jxy += (2.0 * u.x * u.y + u.x * v.y + v.x * u.y + 2.0 * v.x * v.y) * c / 24.0;
        }
    }
};

}  // namespace

std::vector<std::vector<Vec2>> Region::tessellate(double tolerance) const {
    std::vector<std::vector<Vec2>> out;
    out.reserve(loops.size());
    for (const HatchLoop& loop : loops) {
        std::size_t budget = TESSELLATION_BUDGET;
        out.push_back(loop.polyline().tessellate_within(budget, tolerance));
    }
    return out;
}

double Region::area() const {
    double sum = 0.0;
    for (const HatchLoop& loop : loops) {
        const double a = std::fabs(loop.polyline().area());
        sum += loop.outer ? a : -a;
    }
    return sum;
}

double Region::perimeter() const {
    double sum = 0.0;
    for (const HatchLoop& loop : loops) sum += loop.polyline().len();
    return sum;
}

Bounds2 Region::bounds() const {
    Bounds2 acc;
    bool any = false;
    for (const HatchLoop& loop : loops) {
        const Bounds2 b = loop.polyline().bounds();
        if (b.is_empty()) continue;
        if (!any) {
            acc = b;
            any = true;
            continue;
        }
        acc.min = {std::min(acc.min.x, b.min.x), std::min(acc.min.y, b.min.y)};
        acc.max = {std::max(acc.max.x, b.max.x), std::max(acc.max.y, b.max.y)};
    }
    return acc;
}

std::vector<geom::Segment> Region::segments() const {
    std::vector<geom::Segment> out;
    for (const HatchLoop& loop : loops) {
        auto segs = loop.polyline().segments();
        out.insert(out.end(), segs.begin(), segs.end());
    }
    return out;
}

double Region::working_tolerance() const {
    const Bounds2 b = bounds();
    if (b.is_empty()) return 1e-6;
    const double w = extent(b.min.x, b.max.x);
    const double h = extent(b.min.y, b.max.y);
    return std::max((w + h) * 1e-5, 1e-12);
}

RegionProps Region::props() const {
    const auto polys = tessellate(working_tolerance());
    Moments m;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        if (polys[i].empty()) continue;
        m.add_loop(polys[i], loop_sign(polys[i], loops[i].outer));
    }
    RegionProps r;
    r.bounds = bounds();
    r.area = area();
    r.perimeter = perimeter();
    if (std::fabs(m.a) > 1e-300) r.centroid = {m.sx / m.a, m.sy / m.a};
    const Vec2 c = r.centroid;
    r.inertia = {m.jyy, m.jxx};
    r.product = m.jxy;
    // The shift to the centroid uses the tessellated area, which the moments were
    // integrated over, not the exact one.
    r.centroid_inertia = {m.jyy - m.a * c.y * c.y, m.jxx - m.a * c.x * c.x};
    r.centroid_product = m.jxy - m.a * c.x * c.y;
    return r;
}

bool Region::renest() {
    std::vector<Poly> polys;
    polys.reserve(loops.size());
    for (auto& pts : tessellate(working_tolerance())) polys.emplace_back(std::move(pts));
    std::vector<std::size_t> depth(polys.size(), 0);
    constexpr std::size_t MAX = std::numeric_limits<std::size_t>::max();
    std::size_t tested = 0;
    const std::size_t count = polys.size();
    const Poly* all = polys.data();
    for (std::size_t i = 0; i < count; ++i) {
        const auto sample = sample_point(all[i].pts);
        if (!sample) continue;
        const Vec2 q = *sample;
        for (std::size_t k = 0; k < count; ++k) {
            if (k == i || all[k].box_excludes(q)) continue;
            const std::size_t n = all[k].pts.size();
            tested = n > MAX - tested ? MAX : tested + n;
            if (tested > RENEST_LIMIT) return false;
            if (contains(all[k].pts, q)) ++depth[i];
        }
    }
    for (std::size_t i = 0; i < loops.size(); ++i) loops[i].outer = depth[i] % 2 == 0;
    return true;
}

// Entity operations.

void transform(Region& k, const Xform& x) { transform_loops(k.loops, x); }

// A region's loops are plane curves without stored heights.
void scale_heights(Region&, const ZScale&) {}

void grips(const Region& k, std::vector<Vec2>& out) { out.push_back(k.bounds().center()); }

void prims(const Region& k, std::vector<Prim>& out) {
    for (const geom::Segment& s : k.segments()) out.push_back({Prim::Seg{s}});
}

}  // namespace quorvane::doc
