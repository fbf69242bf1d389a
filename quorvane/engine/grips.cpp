#include "quorvane/engine/grips.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/engine/snap/snap_math.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/curve.hpp"

namespace quorvane::engine::grips {

namespace {

using doc::EntityKind;
using geom::Vec3;
using Result = std::optional<EntityKind>;
constexpr double TWO_PI = 2 * geom::PI;

using snap::finite;

double norm_angle(double a) { return snap::normalised(a); }

Vec3 with_xy(Vec3 v, Vec2 p) { return {p.x, p.y, v.z}; }
Vec3 shifted(Vec3 v, Vec2 d) { return {v.x + d.x, v.y + d.y, v.z}; }

bool degenerate_segment(const doc::LwPolyline& pl, std::size_t i) {
    const auto& v = pl.vertices;
    const Vec2 a = v[i].p;
    const Vec2 b = v[(i + 1) % v.size()].p;
    return (a - b).len() <= 1e-9 && std::abs(v[i].bulge) < 1e-12;
}

std::size_t segment_count(const doc::LwPolyline& pl) {
    const std::size_t n = pl.vertices.size();
    if (n < 2) return 0;
    return pl.closed ? n : n - 1;
}

// Arcs: the arc through three points, keeping the entity's own fields.
Result stretch_arc(const doc::Arc& k, std::size_t grip, Vec2 to, Vec2 d) {
    if (grip == 3) {
        doc::Arc out = k;
        out.center = shifted(k.center, d);
        return EntityKind(out);
    }
    const geom::Arc g = geom::Arc::make(k.center.xy(), k.radius, k.start, k.end);
    const double sweep = g.sweep();
    const double mid_angle = sweep <= 1e-9 ? g.start + geom::PI : g.start + sweep / 2;
    Vec2 pts[3] = {g.start_point(), g.point_at(mid_angle), g.end_point()};
    pts[grip] = to;
    const auto arc = geom::Arc::from_3_points(pts[0], pts[1], pts[2]);
    if (!arc) return std::nullopt;
    return EntityKind(doc::Arc{{arc->center.x, arc->center.y, 0}, arc->radius, arc->start, arc->end});
}

double clamp_ratio(double r) { return std::clamp(r, 1e-9, 1.0); }

Result stretch_ellipse(const doc::Ellipse& k, std::size_t grip, Vec2 to) {
    doc::Ellipse out = k;
    const Vec2 c = k.center.xy();
    const Vec2 major = k.major.xy();
    const double ml = major.len();
    const double minor = k.ratio * ml;
    bool swapped = false;
    Vec2 new_major = major;
    if (grip == 1 || grip == 3) {
        const Vec2 v = grip == 1 ? to - c : c - to;
        if (v.len() <= 1e-9) return std::nullopt;
        if (v.len() >= minor) {
            new_major = v;
            out.ratio = clamp_ratio(minor / v.len());
        } else {
            new_major = v.perp() * (minor / v.len());
            out.ratio = clamp_ratio(v.len() / minor);
            swapped = true;
        }
    } else {
        const double len = std::abs((to - c).cross(major / ml));
        if (!(len > 1e-9)) return std::nullopt;
        if (ml >= len) {
            out.ratio = clamp_ratio(len / ml);
        } else {
            new_major = major.perp() * (len / ml);
            out.ratio = clamp_ratio(ml / len);
            swapped = true;
        }
    }
    out.major = {new_major.x, new_major.y, 0};
    const double sweep = norm_angle(k.end - k.start);
    const bool full = sweep <= 1e-9 || std::abs(sweep - TWO_PI) <= 1e-9 || std::abs(k.end - k.start) >= TWO_PI - 1e-9;
    if (swapped && !full) {
        out.start = norm_angle(k.start - geom::PI / 2);
        out.end = norm_angle(k.end - geom::PI / 2);
    }
    return EntityKind(doc::Boxed<doc::Ellipse>(out));
}

Result stretch_polyline(const doc::LwPolyline& k, std::size_t grip, Vec2 to, Vec2 d) {
    doc::LwPolyline out = k;
    const PolyGrip g = poly_grip(k, grip);
    if (const auto* v = std::get_if<PolyVertexGrip>(&g)) {
        out.vertices[v->index].p = to;
        return EntityKind(out);
    }
    const auto* s = std::get_if<PolySegmentGrip>(&g);
    if (s == nullptr) return std::nullopt;
    auto& a = out.vertices[s->index];
    auto& b = out.vertices[(s->index + 1) % out.vertices.size()];
    if (std::abs(a.bulge) <= 1e-12) {
        a.p += d;
        b.p += d;
        return EntityKind(out);
    }
    const auto arc = geom::Arc::from_3_points(a.p, to, b.p);
    if (!arc) {
        a.bulge = 0;
        return EntityKind(out);
    }
    double sweep = norm_angle(arc->end - arc->start);
    if (sweep <= 1e-9) sweep = TWO_PI;
    const bool from_start = (arc->start_point() - a.p).len() <= std::max(arc->radius, 1.0) * 1e-6;
    a.bulge = std::tan((from_start ? sweep : -sweep) / 4);
    return EntityKind(out);
}

// `points` lies inside `kind`.
template <class Points>
Result set_vertex(EntityKind& kind, Points& points, std::size_t grip, Vec2 to) {
    if (grip >= points.size()) return std::nullopt;
    points[grip] = with_xy(points[grip], to);
    return kind;
}

Result stretch_viewport(const doc::Viewport& k, std::size_t grip, Vec2 to, const std::vector<Vec2>& grips) {
    if (grip > 3) return std::nullopt;
    const Vec2 opposite = grips[grip ^ 2];
    const Vec2 delta = to - opposite;
    if (!(std::abs(delta.x) > 1e-9) || !(std::abs(delta.y) > 1e-9)) return std::nullopt;
    doc::Viewport out = k;
    out.width = std::abs(delta.x);
    out.height = std::abs(delta.y);
    const Vec2 mid = (to + opposite) / 2;
    out.center = with_xy(k.center, mid);
    return EntityKind(doc::Boxed<doc::Viewport>(out));
}

Result stretch_dimension(const doc::Dimension& k, std::size_t grip, Vec2 to) {
    doc::Dimension out = k;
    switch (grip) {
        case 0: out.first_measured = with_xy(k.first_measured, to); break;
        case 1: out.second_measured = with_xy(k.second_measured, to); break;
        case 2: {
            out.defpt = with_xy(k.defpt, to);
            const auto kind = k.kind.kind();
            if (kind == doc::DimKind::Kind::Diameter || kind == doc::DimKind::Kind::Radius) out.user_text_pos = false;
            break;
        }
        default:
            out.text_mid = with_xy(k.text_mid, to);
            out.user_text_pos = true;
            break;
    }
    out.block.reset();
    return EntityKind(doc::Boxed<doc::Dimension>(out));
}

Result stretch_insert(const doc::Insert& k, std::size_t grip, Vec2 d, const EntityKind& kind) {
    if (grip == 0) return translated(kind, d);
    doc::Insert out = k;
    doc::Attrib& a = out.attribs[grip - 1];
    a.text.insert = shifted(a.text.insert, d);
    if (a.text.align_pt) a.text.align_pt = shifted(*a.text.align_pt, d);
    return EntityKind(doc::Boxed<doc::Insert>(out));
}

Result stretch_spline(const geom::Spline& k, std::size_t grip, Vec2 to) {
    geom::Spline out = k;
    if (!k.fit.empty()) {
        out.fit[grip] = to;
        out = geom::Spline::fit_with(out.fit, k.closed, k.fit_opts);
    } else {
        out.control[grip] = to;
    }
    return EntityKind(doc::Boxed<geom::Spline>(out));
}

Result stretch_helix(const doc::Helix& k, std::size_t grip, Vec2 to, Vec2 d, const EntityKind& kind) {
    if (grip == 0) return translated(kind, d);
    doc::Helix out = k;
    const double r = (to - k.center.xy()).len();
    if (grip == 1) {
        if (!(r > 1e-9)) return std::nullopt;
        out.base_radius = r;
        const Vec2 v = to - k.center.xy();
        out.start_angle = norm_angle(std::atan2(v.y, v.x));
    } else {
        out.top_radius = r;
    }
    return EntityKind(doc::Boxed<doc::Helix>(out));
}

Result stretch_ray(EntityKind& kind, std::size_t grip, Vec2 to, Vec2 d) {
    if (grip == 0) return translated(kind, d);
    auto& r = kind.index() == EntityKind::RayKind ? std::get<EntityKind::RayKind>(kind)
                                                  : std::get<EntityKind::XLineKind>(kind);
    const Vec2 dir = (to - r.base.xy()).normalized();
    if (dir.len() == 0) return std::nullopt;
    r.dir = {dir.x, dir.y, 0};
    return kind;
}

Result stretch_corners(EntityKind& kind, std::size_t grip, Vec2 to) {
    if (grip > 3) return std::nullopt;
    if (kind.index() == EntityKind::SolidKind) return set_vertex(kind, std::get<EntityKind::SolidKind>(kind)->corners, grip, to);
    if (kind.index() == EntityKind::TraceKind) return set_vertex(kind, std::get<EntityKind::TraceKind>(kind)->corners, grip, to);
    return set_vertex(kind, doc::kind_get<doc::Face3d>(kind).corners, grip, to);
}

}  // namespace

PolyGrip poly_grip(const doc::LwPolyline& pl, std::size_t grip) {
    std::size_t number = 0;
    std::size_t seg = 0;
    const std::size_t segs = segment_count(pl);
    for (std::size_t i = 0; i < pl.vertices.size(); ++i) {
        if (number++ == grip) return PolyVertexGrip{i};
        while (seg < segs && degenerate_segment(pl, seg)) ++seg;
        if (seg < segs) {
            if (number++ == grip) return PolySegmentGrip{seg};
            ++seg;
        }
    }
    return std::monostate{};
}

EntityKind translated(const EntityKind& kind, Vec2 offset) {
    EntityKind out = kind;
    out.transform(geom::Mat3::translate(offset));
    return out;
}

std::optional<EntityKind> stretch_grip(const EntityKind& kind, std::size_t grip, Vec2 to) {
    if (!finite(to)) return std::nullopt;
    const std::vector<Vec2> grips = kind.grips();
    if (grip >= grips.size()) return std::nullopt;
    const Vec2 d = to - grips[grip];
    EntityKind copy = kind;
    switch (kind.index()) {
        case EntityKind::LineKind: {
            auto& l = std::get<doc::Line>(copy);
            if (grip == 1) return translated(kind, d);
            (grip == 0 ? l.a : l.b) = with_xy(grip == 0 ? l.a : l.b, to);
            return copy;
        }
        case EntityKind::CircleKind: {
            if (grip == 0) return translated(kind, d);
            auto& c = std::get<doc::Circle>(copy);
            const double r = (to - c.center.xy()).len();
            if (!(r > 1e-9)) return std::nullopt;
            c.radius = r;
            return copy;
        }
        case EntityKind::ArcKind: return stretch_arc(std::get<doc::Arc>(kind), grip, to, d);
        case EntityKind::EllipseKind: {
            const auto& e = *doc::kind_if<doc::Ellipse>(kind);
            if (!(e.major.xy().len() > 1e-9)) return std::nullopt;
            if (grip == 0) return translated(kind, d);
            return stretch_ellipse(e, grip, to);
        }
        case EntityKind::LwPolylineKind: return stretch_polyline(std::get<doc::LwPolyline>(kind), grip, to, d);
        case EntityKind::Polyline3dKind: return set_vertex(copy, std::get<doc::Polyline3d>(copy).points, grip, to);
        case EntityKind::LeaderKind: return set_vertex(copy, doc::kind_get<doc::Leader>(copy).vertices, grip, to);
        case EntityKind::PolyfaceMeshKind: return set_vertex(copy, std::get<doc::PolyfaceMesh>(copy).vertices, grip, to);
        case EntityKind::SplineKind: return stretch_spline(*doc::kind_if<geom::Spline>(kind), grip, to);
        case EntityKind::HelixKind: return stretch_helix(*doc::kind_if<doc::Helix>(kind), grip, to, d, kind);
        case EntityKind::RayKind:
        case EntityKind::XLineKind: return stretch_ray(copy, grip, to, d);
        case EntityKind::InsertKind: return stretch_insert(*doc::kind_if<doc::Insert>(kind), grip, d, kind);
        case EntityKind::DimensionKind: return stretch_dimension(*doc::kind_if<doc::Dimension>(kind), grip, to);
        case EntityKind::SolidKind:
        case EntityKind::TraceKind:
        case EntityKind::Face3dKind: return stretch_corners(copy, grip, to);
        case EntityKind::ViewportKind: return stretch_viewport(*doc::kind_if<doc::Viewport>(kind), grip, to, grips);
        case EntityKind::HatchKind:
        case EntityKind::ToleranceKind:
        case EntityKind::RegionKind:
        case EntityKind::PointKind:
        case EntityKind::TextKind:
        case EntityKind::MTextKind:
        case EntityKind::AttDefKind:
        case EntityKind::ImageKind: return translated(kind, d);
        case EntityKind::TableKind:
            // The parts of a split table move on their own; not yet offered.
            return grip == 0 ? std::optional(translated(kind, d)) : std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace quorvane::engine::grips
