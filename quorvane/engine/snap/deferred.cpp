#include "quorvane/engine/snap/deferred.hpp"

#include <cmath>
#include <limits>

#include "quorvane/engine/snap/osmode.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/curve.hpp"

namespace quorvane::engine::snap {

namespace {

using Pairs = std::vector<PointPair>;

// The infinite line of a Line curve, when it has a usable direction.
std::optional<geom::Line> line_of(const SnapCurve& c) {
    const auto& l = std::get<SnapCurve::Line>(c.shape);
    const Vec2 u = (l.b - l.a).normalized();
    if (u == Vec2{} || !finite(u)) return std::nullopt;
    return geom::Line{l.a, l.b};
}

bool is_perp(const DeferredSnap& d) { return d.mode == osmode::PERPENDICULAR; }
bool is_tan(const DeferredSnap& d) { return d.mode == osmode::TANGENT; }

Pairs lines_square(const DeferredSnap& a, const DeferredSnap& b) {
    const auto la = line_of(a.curve);
    const auto lb = line_of(b.curve);
    if (!la || !lb || std::abs(la->dir().cross(lb->dir())) > 1e-9) return {};
    const Vec2 pa = la->project(a.pick);
    return {{pa, lb->project(pa)}};
}

Pairs circle_square_to_line(const geom::Circle& c, const geom::Line& line) {
    const Vec2 M = line.project(c.center);
    const Vec2 toward = M - c.center;
    const Vec2 d = toward.len() <= 1e-9 ? line.dir().perp() : toward / toward.len();
    return {{c.center + d * c.radius, M}, {c.center - d * c.radius, M}};
}

Pairs circle_tangent_to_line(const geom::Circle& c, const geom::Line& line) {
    const Vec2 v = line.dir();
    const Vec2 p = c.center + v * c.radius;
    const Vec2 q = c.center - v * c.radius;
    return {{p, line.project(p)}, {q, line.project(q)}};
}

Pairs circles_square(const geom::Circle& a, const geom::Circle& b) {
    const Vec2 between = b.center - a.center;
    if (between.len() <= 1e-9) return {};
    const Vec2 d = between / between.len();
    Pairs out;
    for (const double sa : {1.0, -1.0}) {
        for (const double sb : {1.0, -1.0}) out.push_back({a.center + d * (sa * a.radius), b.center + d * (sb * b.radius)});
    }
    return out;
}

Pairs tangent_then_square(const geom::Circle& a, const geom::Circle& b) {
    Pairs out;
    for (const Vec2 t : a.tangent_points(b.center)) {
        const Vec2 off = t - b.center;
        const Vec2 u = off.len() <= 1e-9 ? Vec2{} : off / off.len();
        out.push_back({t, b.center + u * b.radius});
        out.push_back({t, b.center - u * b.radius});
    }
    return out;
}

// The candidates of a supported combination, before the on-arc filter.
std::optional<Pairs> raw_pairs(const DeferredSnap& a, const DeferredSnap& b) {
    const bool a_round = a.curve.circular();
    const bool b_round = b.curve.circular();
    if (!a_round && !b_round) {
        if (is_perp(a) && is_perp(b)) return lines_square(a, b);
        return std::nullopt;
    }
    if (!a_round) return std::nullopt;
    const geom::Circle ca = a.curve.circle();
    if (!b_round) {
        if (!is_perp(b) || !(is_perp(a) || is_tan(a))) return std::nullopt;
        const auto lb = line_of(b.curve);
        if (!lb) return Pairs{};
        return is_perp(a) ? circle_square_to_line(ca, *lb) : circle_tangent_to_line(ca, *lb);
    }
    const geom::Circle cb = b.curve.circle();
    if (is_perp(a) && is_perp(b)) return circles_square(ca, cb);
    if (is_tan(a) && is_perp(b)) return tangent_then_square(ca, cb);
    if (is_tan(a) && is_tan(b)) return geom::Circle::common_tangents(ca, cb);
    return std::nullopt;
}

std::optional<PointPair> resolve_against_point(const DeferredSnap& a, Vec2 p) {
    if (!finite(p)) return std::nullopt;
    std::vector<Vec2> found;
    if (is_perp(a)) {
        found = a.curve.perpendiculars(p, a.pick);
    } else if (is_tan(a) && a.curve.circular()) {
        for (const Vec2 t : a.curve.circle().tangent_points(p)) {
            if (a.curve.contains(t)) found.push_back(t);
        }
    }
    Pairs pairs;
    for (const Vec2 f : found) pairs.push_back({f, p});
    return pick_best(pairs, a.pick, std::nullopt);
}

PointPair reversed(const PointPair& p) { return {p.second, p.first}; }

}  // namespace

std::optional<PointPair> pick_best(const std::vector<PointPair>& pairs, Vec2 first_hint,
                                   std::optional<Vec2> second_hint) {
    std::optional<PointPair> best;
    double best_score = std::numeric_limits<double>::infinity();
    for (const auto& pair : pairs) {
        if (!finite(pair.first) || !finite(pair.second) || pair.first.dist(pair.second) <= 1e-9) continue;
        double score = pair.first.dist(first_hint);
        if (second_hint) score += pair.second.dist(*second_hint);
        if (!std::isfinite(score)) continue;
        if (!best || score < best_score) {
            best = pair;
            best_score = score;
        }
    }
    return best;
}

std::optional<std::vector<PointPair>> deferred_pairs(const DeferredSnap& a, const DeferredSnap& b) {
    auto pairs = raw_pairs(a, b);
    if (!pairs) return std::nullopt;
    std::erase_if(*pairs, [&](const PointPair& p) { return !a.curve.contains(p.first) || !b.curve.contains(p.second); });
    return pairs;
}

std::optional<PointPair> resolve_deferred(const SegmentEnd& a, const SegmentEnd& b) {
    const auto* pa = std::get_if<Vec2>(&a);
    const auto* pb = std::get_if<Vec2>(&b);
    if (pa && pb) {
        if (!finite(*pa) || !finite(*pb)) return std::nullopt;
        return PointPair{*pa, *pb};
    }
    if (pa) return resolve_deferred(b, a).transform(reversed);
    const auto& da = std::get<DeferredSnap>(a);
    if (pb) return resolve_against_point(da, *pb);
    const auto& db = std::get<DeferredSnap>(b);
    auto pairs = deferred_pairs(da, db);
    if (!pairs) {
        pairs = deferred_pairs(db, da);
        if (!pairs) return std::nullopt;
        for (auto& p : *pairs) p = reversed(p);
    }
    return pick_best(*pairs, da.pick, db.pick);
}

std::optional<Vec2> tangent_point_in_direction(const SnapCurve& curve, double angle, Vec2 hint) {
    if (!curve.circular()) return std::nullopt;
    const geom::Circle c = curve.circle();
    const Vec2 n = Vec2::polar(angle + geom::PI / 2) * c.radius;
    const Vec2 q1 = c.center + n;
    const Vec2 q2 = c.center - n;
    const bool nearer_first = q1.dist(hint) < q2.dist(hint);
    if (!std::holds_alternative<SnapCurve::Arc>(curve.shape)) return nearer_first ? q1 : q2;
    const bool in1 = curve.contains(q1);
    const bool in2 = curve.contains(q2);
    if (in1 && in2) return nearer_first ? q1 : q2;
    if (in1) return q1;
    if (in2) return q2;
    return std::nullopt;
}

}  // namespace quorvane::engine::snap
