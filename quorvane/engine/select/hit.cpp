// Pickable outlines and the distance from a point to an entity.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/store/extents.hpp"
#include "quorvane/engine/select/select.hpp"
#include "quorvane/render/pipeline.hpp"

namespace quorvane::engine::select {
namespace {

using A = doc::EntityKind::Alt;
using geom::Vec2;

constexpr std::size_t CIRCLE_CAP = 4096;


// Kinds whose outline starts from their box.
bool box_kind(std::size_t k) {
    switch (k) {
        case A::TextKind:
        case A::MTextKind:
        case A::AttDefKind:
        case A::InsertKind:
        case A::DimensionKind:
        case A::MLeaderKind:
        case A::ImageKind:
        case A::TableKind:
        case A::ToleranceKind: return true;
        default: return false;
    }
}

// Kinds whose own drawing is richer than their primitives.
bool drawn_kind(std::size_t k) { return k == A::InsertKind || k == A::DimensionKind || k == A::MLeaderKind; }

Polyline rectangle(const geom::Bounds2& b) {
    return {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}, b.min};
}

void append_display(const doc::Drawing& d, const doc::Entity& e, double tolerance, bool linetypes, Outline& out) {
    render::pipeline::Options o;
    o.pixel_size = 0.0;
    o.tolerance = tolerance;
    o.fills = true;
    o.linetypes = linetypes;
    const render::DisplayList list = render::pipeline::build_entities(d, e, o);
    for (const auto& p : list.prims) {
        const auto& pts = p.uses_tri_points() ? list.tri_points : list.points;
        Polyline line;
        if (std::size_t{p.start} + p.count <= pts.size())
            line.assign(pts.begin() + p.start, pts.begin() + p.start + p.count);
        out.push_back(std::move(line));
    }
}

Polyline circle_points(Vec2 c, double r, double tolerance) {
    std::size_t n = 1;
    if (std::isfinite(r) && std::fabs(r) > 1e-9) {
        const double ar = std::fabs(r);
        const double s = std::min(ar, std::max(tolerance, ar * 1e-6));
        const double a = 2.0 * std::acos(std::clamp(1.0 - s / ar, -1.0, 1.0));
        if (a <= 1e-6) n = CIRCLE_CAP;
        else n = static_cast<std::size_t>(std::clamp(std::ceil(2.0 * std::numbers::pi / a), 1.0, double(CIRCLE_CAP)));
    }
    Polyline out;
    out.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(n);
        out.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return out;
}

Polyline prim_points(const doc::Prim& p, double tolerance) {
    Polyline out;
    std::visit(
        [&](const auto& k) {
            using T = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<T, doc::Prim::Seg>) k.seg.tessellate(tolerance, out);
            else if constexpr (std::is_same_v<T, doc::Prim::Circle>) out = circle_points(k.center, k.radius, tolerance);
            else if constexpr (std::is_same_v<T, doc::Prim::Ellipse>) k.ellipse.tessellate(tolerance, out);
            else if constexpr (std::is_same_v<T, doc::Prim::Spline>) out = k.spline.tessellate(tolerance);
            else if constexpr (std::is_same_v<T, doc::Prim::Point>) out = {k.p, k.p};
            else if constexpr (std::is_same_v<T, doc::Prim::RayLine>) out = {k.ray ? k.base : k.base - k.dir * 1e9, k.base + k.dir * 1e9};
            else {
                out = k.points;
                if (!out.empty()) out.push_back(out.front());
            }
        },
        p.kind);
    return out;
}

bool pattern_hatch(const doc::Entity& e) {
    const auto* h = doc::kind_if<doc::Hatch>(e.kind);
    return h != nullptr && !h->solid && !h->gradient && !ostrel::base::equals_ascii_nocase(h->pattern, "SOLID");
}

double segment_distance(Vec2 q, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double l2 = ab.x * ab.x + ab.y * ab.y;
    double t = l2 <= 1e-18 ? 0.0 : ((q - a).x * ab.x + (q - a).y * ab.y) / l2;
    t = std::clamp(t, 0.0, 1.0);
    const Vec2 p = a + ab * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

bool within(const geom::Bounds2& b, Vec2 q) {
    return box_valid(b) && q.x >= b.min.x && q.x <= b.max.x && q.y >= b.min.y && q.y <= b.max.y;
}

// Even-odd over all the loops together, so that holes stay holes.
bool inside_loops(const doc::Hatch& h, Vec2 q, double tolerance) {
    bool in = false;
    for (const auto& loop : h.loops) {
        std::vector<Vec2> pts;
        for (const auto& s : loop.polyline().segments()) s.tessellate(tolerance, pts);
        if (pts.size() > 2 && point_in_polygon(q, pts)) in = !in;
    }
    return in;
}

bool interior_hit(const doc::Drawing& d, const doc::Entity& e, Vec2 q, double tolerance) {
    switch (e.kind.index()) {
        case A::TextKind:
        case A::MTextKind:
        case A::AttDefKind:
        case A::TableKind:
        case A::ToleranceKind: return within(doc::extents::entity_bounds(d, e), q);
        case A::HatchKind: {
            const auto& h = doc::kind_get<doc::Hatch>(e.kind);
            return h.solid && inside_loops(h, q, tolerance);
        }
        case A::SolidKind:
            for (const auto& p : e.kind.prims())
                if (const auto* poly = std::get_if<doc::Prim::Polygon>(&p.kind))
                    if (poly->points.size() > 2 && point_in_polygon(q, poly->points)) return true;
            return false;
        default: return false;
    }
}

}  // namespace

bool point_in_polygon(Vec2 p, std::span<const Vec2> polygon) {
    bool in = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < x) in = !in;
        }
    }
    return in;
}

Outline hit_polylines(const doc::Drawing& d, const doc::Entity& e, double tolerance) {
    Outline out;
    const std::size_t k = e.kind.index();
    if (box_kind(k)) {
        const geom::Bounds2 b = doc::extents::entity_bounds(d, e);
        if (!box_valid(b)) return out;
        if (drawn_kind(k)) append_display(d, e, tolerance, false, out);
        out.push_back(rectangle(b));
        return out;
    }
    // Kept records of unknown kinds (OLE frames among them) have no outline here.
    if (k == A::UnknownKind) return out;
    for (const auto& p : e.kind.prims()) out.push_back(prim_points(p, tolerance));
    if (pattern_hatch(e)) append_display(d, e, tolerance, true, out);
    return out;
}

double entity_distance(const doc::Drawing& d, const doc::Entity& e, Vec2 q, double tolerance) {
    double best = INFINITY;
    auto take = [&](double v) {
        if (!std::isnan(v)) best = std::min(best, v);
    };
    for (const auto& line : hit_polylines(d, e, tolerance)) {
        if (line.size() == 1) take(std::hypot(line[0].x - q.x, line[0].y - q.y));
        for (std::size_t i = 1; i < line.size(); ++i) take(segment_distance(q, line[i - 1], line[i]));
    }
    if (interior_hit(d, e, q, tolerance)) return 0.0;
    return best;
}

}  // namespace quorvane::engine::select
