#include <algorithm>
#include <array>
#include <cmath>

#include "quorvane/engine/cmd/curves.hpp"
#include "quorvane/engine/grips.hpp"
#include "quorvane/engine/snap/snap_math.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::engine::grips {

namespace {

using doc::EntityKind;
using Result = std::optional<EntityKind>;
constexpr double TWO_PI = 2 * geom::PI;
constexpr double MAX_SWEEP = 6.283185306179586;

constexpr std::array<std::string_view, 6> NAMES = {"addVertex", "removeVertex", "toArc", "toLine", "lengthen", "radius"};

double norm_angle(double a) { return snap::normalised(a); }

Result lengthen_line(doc::Line l, std::size_t grip, std::optional<Vec2> point, std::optional<double> value) {
    const Vec2 fixed = grip == 0 ? l.b.xy() : l.a.xy();
    const Vec2 moving = grip == 0 ? l.a.xy() : l.b.xy();
    const Vec2 dir = (moving - fixed).normalized();
    if (dir.len() == 0) return std::nullopt;
    double length = 0;
    if (value) {
        length = (moving - fixed).len() + *value;
    } else if (point) {
        length = (*point - fixed).dot(dir);
    } else {
        return std::nullopt;
    }
    if (!(length > 1e-9) || !std::isfinite(length)) return std::nullopt;
    const Vec2 p = fixed + dir * length;
    (grip == 0 ? l.a : l.b) = {p.x, p.y, (grip == 0 ? l.a : l.b).z};
    return EntityKind(l);
}

Result lengthen_arc(doc::Arc a, std::size_t grip, std::optional<Vec2> point, std::optional<double> value) {
    double& moved = grip == 0 ? a.start : a.end;
    if (value) {
        if (!(a.radius > 1e-9)) return std::nullopt;
        const double change = *value / a.radius;
        moved = grip == 0 ? moved - change : moved + change;
    } else if (point) {
        const Vec2 v = *point - a.center.xy();
        if (!(v.len() > 1e-9)) return std::nullopt;
        moved = std::atan2(v.y, v.x);
    } else {
        return std::nullopt;
    }
    moved = norm_angle(moved);
    double sweep = norm_angle(a.end - a.start);
    if (sweep == 0) sweep = TWO_PI;
    if (!(sweep > 1e-9) || !(sweep < MAX_SWEEP)) return std::nullopt;
    return EntityKind(a);
}

Result arc_radius(doc::Arc a, std::optional<Vec2> point, std::optional<double> value) {
    double r = 0;
    if (value) {
        r = *value;
    } else if (point) {
        r = (*point - a.center.xy()).len();
    } else {
        return std::nullopt;
    }
    if (!(r > 1e-9) || !std::isfinite(r)) return std::nullopt;
    a.radius = r;
    return EntityKind(a);
}

Result polyline_action(doc::LwPolyline pl, const PolyGrip& g, GripAction action, std::optional<Vec2> point) {
    auto& v = pl.vertices;
    const std::size_t i = std::holds_alternative<PolyVertexGrip>(g) ? std::get<PolyVertexGrip>(g).index
                                                                   : std::get<PolySegmentGrip>(g).index;
    switch (action) {
        case GripAction::AddVertex: {
            if (!point) return std::nullopt;
            v[i].bulge = 0;
            geom::PolyVertex added{*point, 0, v[i].start_width, v[i].end_width};
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(i) + 1, added);
            break;
        }
        case GripAction::RemoveVertex:
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            if (i > 0) {
                v[i - 1].bulge = 0;
            } else if (pl.closed) {
                v.back().bulge = 0;
            }
            break;
        case GripAction::ToArc: {
            if (!point) return std::nullopt;
            const double b = cmd::curves::bulge_through(v[i].p, v[(i + 1) % v.size()].p, *point);
            if (!std::isfinite(b) || std::abs(b) < 1e-12) return std::nullopt;
            v[i].bulge = b;
            break;
        }
        case GripAction::ToLine: v[i].bulge = 0; break;
        default: return std::nullopt;
    }
    return EntityKind(pl);
}

}  // namespace

std::string_view action_name(GripAction a) { return NAMES[static_cast<std::size_t>(a)]; }

std::optional<GripAction> action_from_json(const nlohmann::json& j) {
    std::string name;
    if (j.is_string()) {
        name = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.begin().value().is_null()) {
        name = j.begin().key();
    } else {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < NAMES.size(); ++k) {
        if (NAMES[k] == name) return static_cast<GripAction>(k);
    }
    return std::nullopt;
}

std::optional<geom::Mat3> mode_matrix(HotMode mode, Vec2 base, Vec2 cursor) {
    const Vec2 d = cursor - base;
    switch (mode) {
        case HotMode::Stretch: return std::nullopt;
        case HotMode::Move: return geom::Mat3::translate(d);
        case HotMode::Rotate: return geom::Mat3::rotate_about(base, norm_angle(std::atan2(d.y, d.x)));
        case HotMode::Scale: {
            const double f = d.len();
            if (!(f > 1e-9) || !std::isfinite(f)) return std::nullopt;
            return geom::Mat3::scale_about(base, f);
        }
        case HotMode::Mirror: {
            if (!(d.len() > 1e-9)) return std::nullopt;
            const Vec2 u = d / d.len();
            const double a = u.x * u.x - u.y * u.y;
            const double b = 2 * u.x * u.y;
            // Linear part (a b; b -a), with the translation that keeps the base fixed.
            return geom::Mat3{{a, b, b, -a, base.x - (a * base.x + b * base.y), base.y - (b * base.x - a * base.y)}};
        }
    }
    return std::nullopt;
}

std::vector<GripAction> grip_actions(const EntityKind& kind, std::size_t grip) {
    using enum GripAction;
    if (kind.index() == EntityKind::LineKind) return grip == 0 || grip == 2 ? std::vector{Lengthen} : std::vector<GripAction>{};
    if (kind.index() == EntityKind::ArcKind) {
        if (grip == 0 || grip == 2) return {Lengthen};
        if (grip == 1) return {Radius};
        return {};
    }
    const auto* pl = doc::kind_if<doc::LwPolyline>(kind);
    if (pl == nullptr) return {};
    const PolyGrip g = poly_grip(*pl, grip);
    if (std::holds_alternative<PolyVertexGrip>(g)) {
        if (pl->vertices.size() >= 3) return {AddVertex, RemoveVertex};
        return {AddVertex};
    }
    if (const auto* s = std::get_if<PolySegmentGrip>(&g)) {
        return {AddVertex, std::abs(pl->vertices[s->index].bulge) > 1e-12 ? ToLine : ToArc};
    }
    return {};
}

std::optional<EntityKind> grip_action(const EntityKind& kind, std::size_t grip, GripAction action,
                                      std::optional<Vec2> point, std::optional<double> value) {
    const std::vector<GripAction> offered = grip_actions(kind, grip);
    if (std::ranges::find(offered, action) == offered.end()) return std::nullopt;
    if (point && !(std::isfinite(point->x) && std::isfinite(point->y))) return std::nullopt;
    if (value && !std::isfinite(*value)) return std::nullopt;
    if (const auto* l = doc::kind_if<doc::Line>(kind)) return lengthen_line(*l, grip, point, value);
    if (const auto* a = doc::kind_if<doc::Arc>(kind)) {
        return action == GripAction::Radius ? arc_radius(*a, point, value) : lengthen_arc(*a, grip, point, value);
    }
    const auto& pl = *doc::kind_if<doc::LwPolyline>(kind);
    return polyline_action(pl, poly_grip(pl, grip), action, point);
}

}  // namespace quorvane::engine::grips
