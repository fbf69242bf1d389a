#include "quorvane/engine/snap/prim_map.hpp"

#include <algorithm>
#include <cmath>

#include "quorvane/engine/snap/snap_curve.hpp"

namespace quorvane::engine::snap {

namespace {

using geom::Vec2;

struct Linear {
    Vec2 c0;
    Vec2 c1;
    bool similar = false;
    bool mirror = false;
};

Linear linear_of(const geom::Mat3& m) {
    Linear l{{m.m[0], m.m[1]}, {m.m[2], m.m[3]}};
    const double a = l.c0.len();
    const double b = l.c1.len();
    const double big = std::max(a, b);
    l.similar = a > 0.0 && std::abs(a - b) <= 1e-9 * big && std::abs(l.c0.dot(l.c1)) <= 1e-9 * big * big;
    l.mirror = m.det() < 0.0;
    return l;
}

double mapped_angle(const geom::Mat3& m, double angle) {
    const Vec2 v = m.apply_dir(Vec2::polar(angle));
    return normalised(std::atan2(v.y, v.x));
}

doc::Prim map_segment(const geom::Segment& s, const geom::Mat3& m, const Linear& l) {
    if (const auto* line = s.as_line()) return {doc::Prim::Seg{geom::Segment::line(m.apply(line->a), m.apply(line->b))}};
    const auto& [arc, ccw] = *s.as_arc();
    if (!l.similar) {
        const geom::Ellipse e{arc.center, {arc.radius, 0.0}, 1.0, arc.start, arc.end};
        return {doc::Prim::Ellipse{e.transformed(m)}};
    }
    double start = mapped_angle(m, arc.start);
    double end = mapped_angle(m, arc.end);
    bool travel = ccw;
    if (l.mirror) {
        std::swap(start, end);
        travel = !travel;
    }
    const geom::Arc mapped{m.apply(arc.center), arc.radius * l.c0.len(), start, end};
    return {doc::Prim::Seg{geom::Segment::arc(mapped, travel)}};
}

std::vector<Vec2> mapped(const std::vector<Vec2>& pts, const geom::Mat3& m) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (const Vec2 p : pts) out.push_back(m.apply(p));
    return out;
}

}  // namespace

doc::Prim map_prim(const doc::Prim& prim, const geom::Mat3& m) {
    const Linear l = linear_of(m);
    return std::visit(
        [&](const auto& k) -> doc::Prim {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, doc::Prim::Seg>) {
                return map_segment(k.seg, m, l);
            } else if constexpr (std::is_same_v<K, doc::Prim::Circle>) {
                if (l.similar) return {doc::Prim::Circle{m.apply(k.center), k.radius * l.c0.len()}};
                const geom::Ellipse e{k.center, {k.radius, 0.0}, 1.0, 0.0, geom::TAU};
                return {doc::Prim::Ellipse{e.transformed(m)}};
            } else if constexpr (std::is_same_v<K, doc::Prim::Ellipse>) {
                return {doc::Prim::Ellipse{k.ellipse.transformed(m)}};
            } else if constexpr (std::is_same_v<K, doc::Prim::Spline>) {
                geom::Spline s = k.spline;
                s.control = mapped(s.control, m);
                s.fit = mapped(s.fit, m);
                return {doc::Prim::Spline{std::move(s)}};
            } else if constexpr (std::is_same_v<K, doc::Prim::Point>) {
                return {doc::Prim::Point{m.apply(k.p)}};
            } else if constexpr (std::is_same_v<K, doc::Prim::RayLine>) {
                return {doc::Prim::RayLine{m.apply(k.base), m.apply_dir(k.dir).normalized(), k.ray}};
            } else {
                return {doc::Prim::Polygon{mapped(k.points, m)}};
            }
        },
        prim.kind);
}

}  // namespace quorvane::engine::snap
