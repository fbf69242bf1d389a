#include "quorvane/engine/snap/search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/engine/snap/curves.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/intersect.hpp"

namespace quorvane::engine::snap {

namespace {

using Prim = doc::Prim;
constexpr double FULL_TURN_CUT = 2 * geom::PI - 1e-12;
constexpr double FAR = 1e7;

template <class K>
const K* as(const Prim& p) {
    return std::get_if<K>(&p.kind);
}

bool extendable(const Prim& p) {
    return as<Prim::Seg>(p) || as<Prim::Circle>(p) || as<Prim::RayLine>(p);
}

// An arc whose ends coincide is read as its full circle.
geom::Segment full_if_closed(const geom::Segment& s) {
    const auto* a = s.as_arc();
    if (a == nullptr || std::abs(a->arc.end - a->arc.start) >= 1e-15) return s;
    geom::Arc full = a->arc;
    full.start = 0;
    full.end = FULL_TURN_CUT;
    return geom::Segment::arc(full, a->ccw);
}

Vec2 toward(Vec2 center, double radius, Vec2 q) {
    const Vec2 d = q - center;
    const double len = d.len();
    return len <= 1e-9 ? center + Vec2{radius, 0} : center + d * (radius / len);
}

Vec2 clamped_projection(const geom::Line& l, Vec2 q) {
    const Vec2 d = l.b - l.a;
    const double len2 = d.dot(d);
    if (std::sqrt(len2) < 1e-9) return l.a;
    return l.a + d * std::clamp((q - l.a).dot(d) / len2, 0.0, 1.0);
}

std::optional<geom::Bounds2> probe_box(Vec2 cursor, double r) {
    if (!(r > 0) || !std::isfinite(r) || !finite(cursor)) return std::nullopt;
    const double grow = r + 1e-9 * std::max({std::abs(cursor.x), std::abs(cursor.y), r, 1.0});
    const geom::Bounds2 b{cursor - Vec2{grow, grow}, cursor + Vec2{grow, grow}};
    if (b.is_empty() || !finite(b.min) || !finite(b.max)) return std::nullopt;
    return b;
}

struct Ctx {
    const SearchArgs& a;
    bool counts(Vec2 p) const {
        return finite(p) && (p - a.cursor).len() <= a.r && (!a.clip || a.clip->contains(p));
    }
};

void intersections(const std::vector<Prim>& prims, const SearchArgs& a, std::vector<Candidate>& out) {
    const bool apparent = (a.modes & osmode::APPARENT_INTERSECTION) != 0;
    const std::size_t n = std::min(prims.size(), MAX_INTERSECTED);
    const auto probe = probe_box(a.cursor, a.r);
    std::vector<std::vector<geom::Segment>> lists(n);
    for (std::size_t i = 0; i < n; ++i) {
        lists[i] = prim_segments(prims[i]);
        if (!probe || (apparent && extendable(prims[i]))) continue;
        std::erase_if(lists[i], [&](const geom::Segment& s) { return !segment_may_intersect_probe(s, probe); });
    }
    const std::uint32_t label =
        (a.modes & osmode::INTERSECTION) != 0 ? osmode::INTERSECTION : osmode::APPARENT_INTERSECTION;
    auto near = [&](Vec2 p) { return finite(p) && (p - a.cursor).len() <= a.r; };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool both = apparent && extendable(prims[i]) && extendable(prims[j]);
            for (const geom::Segment& s : lists[i]) {
                for (const geom::Segment& t : lists[j]) {
                    for (Vec2 p : geom::intersect_segments_ext(full_if_closed(s), full_if_closed(t), false)) {
                        if (near(p)) out.push_back({label, p});
                    }
                    if (!both) continue;
                    for (Vec2 p : geom::intersect_segments_ext(s, t, true)) {
                        if (near(p)) out.push_back({osmode::APPARENT_INTERSECTION, p});
                    }
                }
            }
        }
    }
}

std::vector<Vec2> perpendiculars(const Prim& prim, Vec2 from) {
    if (const auto* s = as<Prim::Seg>(prim)) {
        if (const auto* arc = s->seg.as_arc()) {
            const SnapCurve c{SnapCurve::Arc{arc->arc.center, std::abs(arc->arc.radius), normalised(arc->arc.start),
                                             normalised(arc->arc.end)}};
            return c.perpendiculars(from, from);
        }
        const geom::Line& l = *s->seg.as_line();
        if ((l.b - l.a).len() < 1e-9) return {l.a};
        return {l.project(from)};
    }
    if (const auto* c = as<Prim::Circle>(prim)) return {toward(c->center, std::abs(c->radius), from)};
    if (const auto* e = as<Prim::Ellipse>(prim)) {
        geom::Ellipse el = e->ellipse;
        if (el.sweep() <= 1e-9) {
            el.start = 0;
            el.end = 2 * geom::PI;
        }
        return curves::ellipse_perpendiculars(el, from);
    }
    if (const auto* sp = as<Prim::Spline>(prim)) return curves::spline_perpendiculars(sp->spline, from);
    if (const auto* rl = as<Prim::RayLine>(prim)) return {geom::Line{rl->base, rl->base + rl->dir}.project(from)};
    return {};
}

std::vector<Vec2> tangents(const Prim& prim, Vec2 from) {
    if (const auto* s = as<Prim::Seg>(prim)) {
        const auto* arc = s->seg.as_arc();
        if (arc == nullptr) return {};
        const geom::Circle c{arc->arc.center, std::abs(arc->arc.radius)};
        std::vector<Vec2> out;
        for (Vec2 p : c.tangent_points(from)) {
            if (on_arc(std::atan2(p.y - c.center.y, p.x - c.center.x), arc->arc.start, arc->arc.end)) out.push_back(p);
        }
        return out;
    }
    if (const auto* c = as<Prim::Circle>(prim)) return geom::Circle{c->center, std::abs(c->radius)}.tangent_points(from);
    if (const auto* e = as<Prim::Ellipse>(prim)) return curves::ellipse_tangents(e->ellipse, from);
    if (const auto* sp = as<Prim::Spline>(prim)) return curves::spline_tangents(sp->spline, from);
    return {};
}

std::optional<SnapHit> ranked(const std::vector<Candidate>& candidates, const SearchArgs& a) {
    const Ctx ctx{a};
    const Candidate* best = nullptr;
    double best_score = 0;
    for (const Candidate& c : candidates) {
        if (!ctx.counts(c.point)) continue;
        const double s = snap_score(c.mode, c.point, a.cursor, a.r);
        if (best == nullptr || s < best_score) {
            best = &c;
            best_score = s;
        }
    }
    if (best == nullptr) return std::nullopt;
    return SnapHit{best->point, best->mode, label_of(best->mode), std::nullopt, std::nullopt};
}

// The deferred curve of a primitive and its point nearest the cursor, for the mode
// it would be deferred under; none for kinds that defer nothing.
std::optional<DeferredSnap> deferred_of(const Prim& prim, std::uint32_t modes, Vec2 cursor) {
    const bool tan = (modes & osmode::TANGENT) != 0;
    const bool per = (modes & osmode::PERPENDICULAR) != 0;
    if (const auto* s = as<Prim::Seg>(prim)) {
        if (const auto* arc = s->seg.as_arc()) {
            if (!tan && !per) return std::nullopt;
            const geom::Arc& g = arc->arc;
            return DeferredSnap{
                {SnapCurve::Arc{g.center, std::abs(g.radius), normalised(g.start), normalised(g.end)}},
                g.closest(cursor), tan ? osmode::TANGENT : osmode::PERPENDICULAR};
        }
        if (!per) return std::nullopt;
        const geom::Line& l = *s->seg.as_line();
        return DeferredSnap{{SnapCurve::Line{l.a, l.b}}, clamped_projection(l, cursor), osmode::PERPENDICULAR};
    }
    if (const auto* c = as<Prim::Circle>(prim)) {
        if (!tan && !per) return std::nullopt;
        const double r = std::abs(c->radius);
        return DeferredSnap{{SnapCurve::Circle{c->center, r}}, toward(c->center, r, cursor),
                            tan ? osmode::TANGENT : osmode::PERPENDICULAR};
    }
    if (const auto* rl = as<Prim::RayLine>(prim)) {
        if (!per) return std::nullopt;
        const geom::Line l{rl->base, rl->base + rl->dir};
        return DeferredSnap{{SnapCurve::Line{l.a, l.b}}, l.project(cursor), osmode::PERPENDICULAR};
    }
    return std::nullopt;
}

std::optional<SnapHit> deferred(const std::vector<Prim>& prims, const SearchArgs& a) {
    const Ctx ctx{a};
    std::optional<DeferredSnap> best;
    double best_d = 0;
    for (const Prim& p : prims) {
        auto d = deferred_of(p, a.modes, a.cursor);
        if (!d || !ctx.counts(d->pick)) continue;
        const double dist = (d->pick - a.cursor).len();
        if (!best || dist < best_d) {
            best = d;
            best_d = dist;
        }
    }
    if (!best) return std::nullopt;
    return SnapHit{best->pick, best->mode, deferred_label(best->mode), best, std::nullopt};
}

std::optional<SnapHit> nearest(const std::vector<Prim>& prims, const SearchArgs& a) {
    const Ctx ctx{a};
    std::optional<Vec2> best;
    double best_d = 0;
    auto offer = [&](Vec2 p) {
        if (!ctx.counts(p)) return;
        const double d = (p - a.cursor).len();
        if (!best || d < best_d) {
            best = p;
            best_d = d;
        }
    };
    for (const Prim& p : prims) {
        for (const geom::Segment& s : prim_segments(p)) offer(nearest_on_segment(full_if_closed(s), a.cursor));
        if (const auto* c = as<Prim::Circle>(p)) offer(toward(c->center, std::abs(c->radius), a.cursor));
    }
    if (!best) return std::nullopt;
    return SnapHit{*best, osmode::NEAREST, label_of(osmode::NEAREST), std::nullopt, std::nullopt};
}

}  // namespace

Vec2 nearest_on_segment(const geom::Segment& seg, Vec2 q) {
    if (const auto* a = seg.as_arc()) return a->arc.closest(q);
    return clamped_projection(*seg.as_line(), q);
}

std::vector<geom::Segment> prim_segments(const Prim& prim) {
    std::vector<geom::Segment> out;
    auto chain = [&](const std::vector<Vec2>& pts) {
        for (std::size_t i = 1; i < pts.size(); ++i) out.push_back(geom::Segment::line(pts[i - 1], pts[i]));
    };
    if (const auto* s = as<Prim::Seg>(prim)) {
        out.push_back(s->seg);
    } else if (const auto* c = as<Prim::Circle>(prim)) {
        out.push_back(geom::Segment::arc(geom::Arc{c->center, std::abs(c->radius), 0, 0}, true));
    } else if (const auto* e = as<Prim::Ellipse>(prim)) {
        std::vector<Vec2> pts;
        e->ellipse.tessellate(0.001 * e->ellipse.major.len(), pts);
        chain(pts);
    } else if (const auto* sp = as<Prim::Spline>(prim)) {
        chain(sp->spline.tessellate(0.001));
    } else if (const auto* rl = as<Prim::RayLine>(prim)) {
        out.push_back(geom::Segment::line(rl->base - rl->dir * FAR, rl->base + rl->dir * FAR));
    } else if (const auto* pg = as<Prim::Polygon>(prim)) {
        for (std::size_t i = 0; i < pg->points.size(); ++i) {
            out.push_back(geom::Segment::line(pg->points[i], pg->points[(i + 1) % pg->points.size()]));
        }
    }
    return out;
}

bool segment_may_intersect_probe(const geom::Segment& seg, const std::optional<geom::Bounds2>& probe) {
    if (!probe) return true;
    const auto* arc = seg.as_arc();
    geom::Bounds2 b = arc != nullptr ? arc->arc.bounds() : seg.as_line()->bounds();
    if (b.is_empty() || !finite(b.min) || !finite(b.max)) return true;
    const double grow = 1e-9 * std::max({1.0, std::abs(b.min.x), std::abs(b.min.y), std::abs(b.max.x),
                                          std::abs(b.max.y), b.width(), b.height()});
    b.min -= Vec2{grow, grow};
    b.max += Vec2{grow, grow};
    if (!finite(b.min) || !finite(b.max)) return true;
    if (!(probe->min.x <= probe->max.x)) return false;
    return boxes_touch(b, *probe);
}

std::optional<Searched> osnap_in_with_prims(const doc::Drawing& drawing, const doc::Space& space,
                                            const IndexQuery* index, const SearchArgs& a) {
    auto gathered = gather_in(drawing, space, index, a.modes, a.excluded, a.cursor, a.r);
    if (!gathered) return std::nullopt;
    std::vector<Candidate>& cands = gathered->candidates;
    const std::vector<Prim>& prims = gathered->prims;
    if ((a.modes & (osmode::INTERSECTION | osmode::APPARENT_INTERSECTION)) != 0) intersections(prims, a, cands);
    if (a.from) {
        for (const Prim& p : prims) {
            if ((a.modes & osmode::PERPENDICULAR) != 0) {
                for (Vec2 q : perpendiculars(p, *a.from)) cands.push_back({osmode::PERPENDICULAR, q});
            }
            if ((a.modes & osmode::TANGENT) != 0) {
                for (Vec2 q : tangents(p, *a.from)) cands.push_back({osmode::TANGENT, q});
            }
        }
    }
    Searched out;
    out.hit = ranked(cands, a);
    if (!out.hit && a.allow_deferred && !a.from) out.hit = deferred(prims, a);
    if (!out.hit && (a.modes & osmode::NEAREST) != 0) out.hit = nearest(prims, a);
    out.prims = std::move(gathered->prims);
    return out;
}

}  // namespace quorvane::engine::snap
