#include "quorvane/engine/snap/sink.hpp"

#include <cmath>

#include "quorvane/engine/snap/curves.hpp"
#include "quorvane/engine/snap/prim_map.hpp"
#include "quorvane/engine/snap/snap_curve.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::snap {

namespace {

using Alt = doc::EntityKind::Alt;

constexpr double QUADRANTS[] = {0.0, geom::PI / 2, geom::PI, 3 * geom::PI / 2};
constexpr std::size_t CENTROID_BUDGET = 4'000'000;

Vec2 on_circle(Vec2 c, double r, double angle) { return c + Vec2::polar(angle) * r; }

Vec2 ellipse_point(const geom::Ellipse& e, double t) {
    return e.center + e.major * std::cos(t) + e.minor() * std::sin(t);
}

// The area centroid of the closed polygon through the points; none for fewer than
// three points or no area.
std::optional<Vec2> centroid(const std::vector<Vec2>& pts) {
    if (pts.size() < 3) return std::nullopt;
    double twice_area = 0.0;
    Vec2 sum;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = pts[i];
        const Vec2 q = pts[(i + 1) % pts.size()];
        const double cross = p.x * q.y - q.x * p.y;
        twice_area += cross;
        sum += (p + q) * cross;
    }
    if (std::abs(twice_area) < 1e-12) return std::nullopt;
    return sum / (3 * twice_area);
}

geom::Bounds2 prim_bounds(const doc::Prim& prim) {
    return std::visit(
        [](const auto& k) -> geom::Bounds2 {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, doc::Prim::Seg>) {
                if (const auto* arc = k.seg.as_arc()) return arc->arc.bounds();
                return k.seg.as_line()->bounds();
            } else if constexpr (std::is_same_v<K, doc::Prim::Circle>) {
                const Vec2 r{k.radius, k.radius};
                return geom::Bounds2::from_points({k.center - r, k.center + r});
            } else if constexpr (std::is_same_v<K, doc::Prim::Ellipse>) {
                return k.ellipse.bounds();
            } else if constexpr (std::is_same_v<K, doc::Prim::Spline>) {
                return geom::Bounds2::from_points(k.spline.control);
            } else if constexpr (std::is_same_v<K, doc::Prim::Point>) {
                return geom::Bounds2::from_points({k.p});
            } else if constexpr (std::is_same_v<K, doc::Prim::Polygon>) {
                return geom::Bounds2::from_points(k.points);
            } else {
                return {};
            }
        },
        prim.kind);
}

}  // namespace

bool prim_near(const doc::Prim& prim, const geom::Bounds2& query, double pad) {
    if (std::holds_alternative<doc::Prim::RayLine>(prim.kind)) return true;
    geom::Bounds2 box = prim_bounds(prim);
    if (box.is_empty()) return false;
    box.min -= Vec2{pad, pad};
    box.max += Vec2{pad, pad};
    return boxes_touch(box, query);
}

void Sink::object(const doc::EntityKind& kind, const std::optional<geom::Mat3>& transform) {
    const auto alt = static_cast<Alt>(kind.index());
    if (alt == Alt::HatchKind && !on(osmode::HATCHES)) return;
    if (on(osmode::ENDPOINT) && (alt == Alt::SolidKind || alt == Alt::TraceKind)) {
        // Solids and traces share their record, so reach it by the alternative.
        const doc::Solid& solid = alt == Alt::SolidKind ? doc::unboxed(std::get<Alt::SolidKind>(kind))
                                                        : doc::unboxed(std::get<Alt::TraceKind>(kind));
        for (const auto& c : solid.corners) add(osmode::ENDPOINT, transform ? transform->apply(c.xy()) : c.xy());
    }
    for (const doc::Prim& p : kind.prims()) {
        if (!transform) {
            primitive(alt, p);
            continue;
        }
        const doc::Prim mapped = map_prim(p, *transform);
        if (prim_near(mapped, query, pad)) primitive(alt, mapped);
    }
    if (on(osmode::GEOMETRIC_CENTER)) geometric_center(kind, transform);
}

void Sink::geometric_center(const doc::EntityKind& kind, const std::optional<geom::Mat3>& transform) {
    std::vector<Vec2> pts;
    if (const auto* pl = doc::kind_if<doc::LwPolyline>(kind); pl && pl->closed) {
        std::size_t budget = CENTROID_BUDGET;
        pts = pl->outline().tessellate_within(budget, pad / 10);
    } else if (const auto* s = doc::kind_if<geom::Spline>(kind); s && s->closed) {
        pts = s->tessellate(0.001);
    }
    const auto c = centroid(pts);
    if (c) add(osmode::GEOMETRIC_CENTER, transform ? transform->apply(*c) : *c);
}

void Sink::primitive(doc::EntityKind::Alt kind, const doc::Prim& prim) {
    std::visit(
        [&](const auto& k) {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, doc::Prim::Seg>) {
                segment(k.seg);
            } else if constexpr (std::is_same_v<K, doc::Prim::Circle>) {
                if (on(osmode::CENTER)) add(osmode::CENTER, k.center);
                if (on(osmode::QUADRANT)) {
                    for (const double a : QUADRANTS) add(osmode::QUADRANT, on_circle(k.center, k.radius, a));
                }
            } else if constexpr (std::is_same_v<K, doc::Prim::Ellipse>) {
                ellipse(k.ellipse);
            } else if constexpr (std::is_same_v<K, doc::Prim::Spline>) {
                spline(k.spline);
            } else if constexpr (std::is_same_v<K, doc::Prim::Point>) {
                if (kind == Alt::PointKind && on(osmode::NODE)) add(osmode::NODE, k.p);
            } else if constexpr (std::is_same_v<K, doc::Prim::RayLine>) {
                if (kind == Alt::RayKind && on(osmode::ENDPOINT)) add(osmode::ENDPOINT, k.base);
            }
        },
        prim.kind);
    prims.push_back(prim);
}

void Sink::segment(const geom::Segment& s) {
    if (const auto* line = s.as_line()) {
        if (on(osmode::ENDPOINT)) {
            add(osmode::ENDPOINT, line->a);
            add(osmode::ENDPOINT, line->b);
        }
        if (on(osmode::MIDPOINT)) add(osmode::MIDPOINT, Vec2::mid(line->a, line->b));
        return;
    }
    const auto& [arc, ccw] = *s.as_arc();
    const Vec2 first = arc.point_at(arc.start);
    const Vec2 last = arc.point_at(arc.end);
    if (on(osmode::ENDPOINT)) {
        add(osmode::ENDPOINT, ccw ? first : last);
        add(osmode::ENDPOINT, ccw ? last : first);
    }
    if (on(osmode::MIDPOINT)) {
        const double sweep = normalised(arc.end - arc.start);
        add(osmode::MIDPOINT, arc.point_at(arc.start + (sweep <= 1e-9 ? geom::PI : sweep / 2)));
    }
    if (on(osmode::CENTER)) add(osmode::CENTER, arc.center);
    if (on(osmode::QUADRANT)) {
        for (const double a : QUADRANTS) {
            if (on_arc(a, arc.start, arc.end)) add(osmode::QUADRANT, arc.point_at(a));
        }
    }
}

void Sink::ellipse(const geom::Ellipse& e) {
    if (on(osmode::CENTER)) add(osmode::CENTER, e.center);
    if (on(osmode::QUADRANT)) {
        for (const double t : QUADRANTS) {
            if (on_arc(t, e.start, e.end)) add(osmode::QUADRANT, ellipse_point(e, t));
        }
    }
    const double dt = e.end - e.start;
    const double sweep = normalised(dt);
    if (on(osmode::ENDPOINT) && std::isfinite(dt) && sweep > 1e-9 && std::abs(sweep - geom::TAU) > 1e-9) {
        add(osmode::ENDPOINT, ellipse_point(e, e.start));
        add(osmode::ENDPOINT, ellipse_point(e, e.end));
    }
    if (on(osmode::MIDPOINT)) {
        if (const auto mid = curves::ellipse_mid(e)) add(osmode::MIDPOINT, *mid);
    }
}

void Sink::spline(const geom::Spline& s) {
    if (on(osmode::ENDPOINT) && !s.closed) {
        const auto [t0, t1] = s.domain();
        add(osmode::ENDPOINT, s.eval(t0));
        add(osmode::ENDPOINT, s.eval(t1));
    }
    if (on(osmode::MIDPOINT)) {
        if (const auto mid = curves::spline_mid(s)) add(osmode::MIDPOINT, *mid);
    }
}

void Sink::insertion(const doc::EntityKind& kind) {
    if (!on(osmode::INSERTION)) return;
    auto anchor = [&](const doc::Text& t) { add(osmode::INSERTION, t.anchor().xy()); };
    if (const auto* t = doc::kind_if<doc::Text>(kind)) {
        anchor(*t);
    } else if (const auto* a = doc::kind_if<doc::Attrib>(kind)) {
        anchor(a->text);
    } else if (const auto* m = doc::kind_if<doc::MText>(kind)) {
        add(osmode::INSERTION, m->insert.xy());
    } else if (const auto* ref = doc::kind_if<doc::Insert>(kind)) {
        add(osmode::INSERTION, ref->insert.xy());
        for (const auto& attrib : ref->attribs) {
            if (!attrib.invisible) anchor(attrib.text);
        }
    } else if (const auto* ml = doc::kind_if<doc::MLeader>(kind)) {
        if (ml->text) add(osmode::INSERTION, ml->text->insert.xy());
        if (ml->block) add(osmode::INSERTION, ml->block->insert.xy());
    } else if (const auto* tol = doc::kind_if<doc::Tolerance>(kind)) {
        add(osmode::INSERTION, tol->insert.xy());
    }
}

}  // namespace quorvane::engine::snap
