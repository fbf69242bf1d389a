#include <algorithm>
#include <cmath>

#include "quorvane/engine/snap/tracking.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/intersect.hpp"

namespace quorvane::engine::snap::tracking {

namespace {

using Prim = doc::Prim;
constexpr double FULL_TURN = 6.283185307178586;
constexpr std::size_t MAX_OBJECT_PRIMS = 200;

template <class K>
const K* as(const Prim& p) {
    return std::get_if<K>(&p.kind);
}

bool near_same(Vec2 a, Vec2 b) { return (a - b).len() <= (a.len() + 1) * 1e-9; }

// A full-circle arc piece is read as the arc from 0 to a whole turn.
geom::Segment whole_if_closed(geom::Segment s) {
    if (auto* a = std::get_if<geom::ArcSeg>(&s.kind); a != nullptr && std::abs(a->arc.end - a->arc.start) < 1e-15) {
        a->arc.start = 0;
        a->arc.end = FULL_TURN;
    }
    return s;
}

bool object_kind(const Prim& p) { return as<Prim::Seg>(p) || as<Prim::Circle>(p) || as<Prim::RayLine>(p); }

struct Offer {
    Vec2 point;
    PathShape shape;
};

void extension_offers(const Prim& prim, std::vector<Offer>& out) {
    if (const auto* s = as<Prim::Seg>(prim)) {
        if (const auto* l = s->seg.as_line()) {
            const Vec2 d = (l->b - l->a).len() < 1e-9 ? Vec2{} : (l->b - l->a) / (l->b - l->a).len();
            out.push_back({l->a, {PathShape::Ray{l->a, -d}}});
            out.push_back({l->b, {PathShape::Ray{l->b, d}}});
            return;
        }
        const auto& a = s->seg.as_arc()->arc;
        const PathShape c{PathShape::Circle{Span{a.start, a.end}, a.center, std::abs(a.radius)}};
        const Vec2 first = s->seg.start();
        out.push_back({first, c});
        out.push_back({s->seg.end(), c});
        return;
    }
    if (const auto* e = as<Prim::Ellipse>(prim)) {
        const geom::Ellipse& g = e->ellipse;
        const double sweep = normalised(g.end - g.start);
        if (!(sweep > 1e-9) || std::abs(sweep - 2 * geom::PI) <= 1e-9) return;
        const PathShape shape{PathShape::Ellipse{Span{g.start, g.end}, g.center, g.major, g.ratio}};
        out.push_back({g.point_at(g.start), shape});
        out.push_back({g.point_at(g.end), shape});
        return;
    }
    const auto* sp = as<Prim::Spline>(prim);
    if (sp == nullptr || sp->spline.closed || !sp->spline.is_valid()) return;
    const geom::Spline& s = sp->spline;
    const auto [t0, t1] = s.domain();
    const double h = (t1 - t0) * 1e-6;
    if (!(h > 0) || !std::isfinite(h)) return;
    const Vec2 start = s.eval(t0);
    const Vec2 end = s.eval(t1);
    if ((start - end).len() <= (start.len() + 1) * 1e-9) return;
    const std::size_t k = s.degree + 1;
    const auto& u = s.knots;
    const auto& c = s.control;
    Vec2 ds = start - s.eval(t0 + h);
    if (u.size() >= k && std::all_of(u.begin(), u.begin() + k, [&](double x) { return x == u[0]; }) &&
        (c[0] - c[1]).len() > 1e-9) {
        ds = c[0] - c[1];
    }
    Vec2 de = end - s.eval(t1 - h);
    if (u.size() >= k && std::all_of(u.end() - k, u.end(), [&](double x) { return x == u.back(); }) &&
        (c[c.size() - 1] - c[c.size() - 2]).len() > 1e-9) {
        de = c[c.size() - 1] - c[c.size() - 2];
    }
    out.push_back({start, {PathShape::Ray{start, ds.normalized()}}});
    out.push_back({end, {PathShape::Ray{end, de.normalized()}}});
}

std::optional<Offer> best_extension(std::span<const Prim> prims, Vec2 reference, double capture) {
    std::vector<Offer> offers;
    for (const Prim& p : prims) extension_offers(p, offers);
    std::optional<Offer> best;
    double best_d = 0;
    for (const Offer& o : offers) {
        const double d = (o.point - reference).len();
        if (!finite(o.point) || d > capture || !o.shape.is_finite()) continue;
        if (!best || d < best_d) {
            best = o;
            best_d = d;
        }
    }
    return best;
}

std::optional<Acquired> object_phase(std::span<const Prim> prims, std::uint32_t osmode, bool has_base, Vec2 cursor,
                                     double capture) {
    const Prim* winner = nullptr;
    Vec2 n;
    double best_d = 0;
    for (const Prim& p : prims) {
        if (!object_kind(p)) continue;
        for (const geom::Segment& s : prim_segments(p)) {
            const Vec2 q = nearest_on_segment(whole_if_closed(s), cursor);
            const double d = (q - cursor).len();
            if (!finite(q) || d > capture) continue;
            if (winner == nullptr || d < best_d) {
                winner = &p;
                n = q;
                best_d = d;
            }
        }
    }
    if (winner == nullptr || (osmode & osmode::SUSPENDED) != 0) return std::nullopt;
    std::optional<Vec2> dir;
    if (const auto* s = as<Prim::Seg>(*winner); s != nullptr && s->seg.as_line()) {
        dir = (s->seg.as_line()->b - s->seg.as_line()->a).normalized();
    } else if (const auto* rl = as<Prim::RayLine>(*winner)) {
        dir = rl->dir.normalized();
    }
    if (dir && (!finite(*dir) || dir->len() == 0)) dir.reset();
    if (dir && has_base && (osmode & osmode::PARALLEL) != 0) return Acquired{Acquired::Parallel{n, *dir}};
    if ((osmode & osmode::APPARENT_INTERSECTION) == 0) return std::nullopt;
    std::optional<PathShape> shape;
    if (const auto* s = as<Prim::Seg>(*winner); s != nullptr && s->seg.as_arc()) {
        const auto& a = s->seg.as_arc()->arc;
        shape = PathShape{PathShape::Circle{std::nullopt, a.center, std::abs(a.radius)}};
    } else if (const auto* c = as<Prim::Circle>(*winner)) {
        shape = PathShape{PathShape::Circle{std::nullopt, c->center, std::abs(c->radius)}};
    } else if (dir) {
        shape = PathShape{PathShape::Line{n, *dir}};
    }
    if (!shape || !shape->is_finite()) return std::nullopt;
    return Acquired{Acquired::Apparent{*shape, n}};
}

bool enabled(std::uint32_t osmode, bool otrack) {
    const bool aids = (osmode & (osmode::APPARENT_INTERSECTION | osmode::EXTENSION | osmode::PARALLEL)) != 0 &&
                      (osmode & osmode::SUSPENDED) == 0;
    return otrack || aids;
}

std::vector<Prim> gathered(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index, Vec2 cursor,
                           double r) {
    auto g = gather_in(drawing, space, index, osmode::NEAREST, {}, cursor, r);
    return g ? std::move(g->prims) : std::vector<Prim>{};
}

// On an ellipse path a point found on a chord's extension must lie on the chord.
bool on_chord(const Path& path, const geom::Segment& seg, Vec2 p) {
    if (!std::holds_alternative<PathShape::Ellipse>(path.shape.shape)) return true;
    return (nearest_on_segment(seg, p) - p).len() <= (p.len() + 1) * 1e-9;
}

struct NearPath {
    const Path* path;
    Vec2 foot;
    double d;
};

}  // namespace

std::optional<Acquired> candidate_from_prims(const std::optional<SnapHit>& hit, std::uint32_t osmode, bool otrack,
                                             bool has_base, std::span<const Prim> prims, Vec2 cursor,
                                             double capture) {
    if (!enabled(osmode, otrack) || !(capture > 0) || !std::isfinite(capture) || !finite(cursor)) return std::nullopt;
    const bool usable = hit && !hit->deferred && hit->mode != osmode::NEAREST && finite(hit->point);
    auto plain = [&]() -> std::optional<Acquired> {
        if (!otrack) return std::nullopt;
        return Acquired{Acquired::Object{std::nullopt, hit->label, hit->point}};
    };
    if ((osmode & (osmode::EXTENSION | osmode::SUSPENDED)) == osmode::EXTENSION) {
        const auto best = best_extension(prims, usable ? hit->point : cursor, capture);
        if (usable) {
            if (best && same_point(best->point, hit->point)) {
                return Acquired{Acquired::Object{best->shape, hit->label, best->point}};
            }
            return plain();
        }
        if (best) return Acquired{Acquired::Object{best->shape, "Endpoint", best->point}};
    } else if (usable) {
        return plain();
    }
    return object_phase(prims, osmode, has_base, cursor, capture);
}

std::optional<Acquired> candidate(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                                  const std::optional<SnapHit>& hit, const TrackConfig& config, bool has_base,
                                  Vec2 cursor, double capture) {
    if (!enabled(config.osmode, config.otrack) || !(capture > 0) || !std::isfinite(capture) || !finite(cursor)) {
        return std::nullopt;
    }
    const std::vector<Prim> prims = gathered(drawing, space, index, cursor, capture);
    return candidate_from_prims(hit, config.osmode, config.otrack, has_base, prims, cursor, capture);
}

std::optional<Track> Tracker::track(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                                    const TrackConfig& config, std::optional<Vec2> base, Vec2 cursor, double R,
                                    double r) {
    last_track.reset();
    if (!finite(cursor) || !(R > 0) || !std::isfinite(R) || !(r > 0) || !std::isfinite(r)) return std::nullopt;
    const std::vector<Path> all = paths(config, base);
    std::vector<NearPath> near;
    for (const Path& p : all) {
        const auto f = p.shape.foot(cursor);
        if (!f) continue;
        const double d = (*f - cursor).len();
        if (d <= std::max(R, r) && (*f - p.anchor).len() > r) near.push_back({&p, *f, d});
        if (near.size() == MAX_NEAR_PATHS) break;
    }
    std::optional<Track> best;
    double best_d = 0;
    auto offer = [&](Vec2 p, std::vector<Path> paths, std::optional<std::string_view> label) {
        const double d = (p - cursor).len();
        if (best && d >= best_d) return;
        best = Track{std::move(paths), p, label};
        best_d = d;
    };
    // Two paths meeting.
    for (std::size_t i = 0; i < near.size(); ++i) {
        const Path& a = *near[i].path;
        for (std::size_t j = i + 1; j < near.size(); ++j) {
            const Path& b = *near[j].path;
            if ((a.anchor - b.anchor).len() <= 1e-9) continue;
            for (const geom::Segment& sa : a.shape.segments()) {
                for (const geom::Segment& sb : b.shape.segments()) {
                    for (Vec2 p : geom::intersect_segments_ext(sa, sb, true)) {
                        if (!finite(p) || (p - cursor).len() > R || !a.shape.contains(p) || !b.shape.contains(p)) continue;
                        if (!on_chord(a, sa, p) || !on_chord(b, sb, p)) continue;
                        const bool apparent = a.kind == PathKind::Apparent && b.kind == PathKind::Apparent;
                        offer(p, {a, b}, apparent ? std::optional<std::string_view>("Apparent Intersection") : std::nullopt);
                    }
                }
            }
        }
    }
    // A path meeting an object.
    const bool objects = (config.osmode & osmode::SUSPENDED) == 0 &&
                         (config.osmode & (osmode::INTERSECTION | osmode::APPARENT_INTERSECTION)) != 0;
    if (!best && objects && !near.empty()) {
        std::vector<Prim> prims = gathered(drawing, space, index, cursor, R);
        if (prims.size() > MAX_OBJECT_PRIMS) prims.resize(MAX_OBJECT_PRIMS);
        for (const Prim& prim : prims) {
            const bool allow_apparent = (config.osmode & osmode::APPARENT_INTERSECTION) != 0 && object_kind(prim);
            for (const geom::Segment& raw : prim_segments(prim)) {
                const geom::Segment os = whole_if_closed(raw);
                for (const NearPath& np : near) {
                    const Path& path = *np.path;
                    for (const geom::Segment& ps : path.shape.segments()) {
                        for (Vec2 p : geom::intersect_segments_ext(ps, os, true)) {
                            if (!finite(p)) continue;
                            const bool on_object = near_same(p, nearest_on_segment(os, p));
                            const bool apparent = !on_object || path.kind == PathKind::Apparent;
                            if ((p - cursor).len() > R || !path.shape.contains(p) || !on_chord(path, ps, p)) continue;
                            if (!on_object && !allow_apparent) continue;
                            if ((p - path.anchor).len() <= r) continue;
                            const std::uint32_t needed = apparent ? osmode::APPARENT_INTERSECTION : osmode::INTERSECTION;
                            if ((config.osmode & needed) == 0) continue;
                            offer(p, {path}, apparent ? "Apparent Intersection" : "Intersection");
                        }
                    }
                }
            }
        }
    }
    // A path alone.
    if (!best) {
        for (const NearPath& np : near) {
            if (np.path->kind == PathKind::Apparent || np.d > r) continue;
            if (!best || np.d < best_d) {
                best = Track{{*np.path}, np.foot, std::nullopt};
                best_d = np.d;
            }
        }
    }
    last_track = best;
    return best;
}

}  // namespace quorvane::engine::snap::tracking
