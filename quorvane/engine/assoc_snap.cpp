// Finding what a dimension point lies on, and following attachments onto the
// pieces of a cut entity.
#include <algorithm>
#include <cmath>

#include "quorvane/geom/angle.hpp"
#include "quorvane/engine/assoc.hpp"

namespace quorvane::engine::assoc {
namespace {

using geom::Vec2;
using Kind = doc::AssocSnap::Kind;
using DK = doc::DimKind::Kind;

constexpr std::size_t POLYLINE_CANDIDATES = 10000;

double tol_of(Vec2 p) { return (std::max(std::fabs(p.x), std::fabs(p.y)) + 1) * 1e-6; }
double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::uint32_t rank(Kind k, std::size_t i) {
    if (k == Kind::Mid) return 100 + static_cast<std::uint32_t>(i);
    if (k == Kind::Center) return 50 + static_cast<std::uint32_t>(i);
    return i == 0 ? 0 : 1;
}

double angle_about(Vec2 c, Vec2 p) {
    return geom::norm_angle(std::atan2(p.y - c.y, p.x - c.x));
}

Vec2 point_of(const doc::Dimension& d, std::string_view key) {
    const geom::Vec3* p = def_point_mut(const_cast<doc::Dimension&>(d), key);
    return p != nullptr ? Vec2{p->x, p->y} : Vec2{};
}

int family(Kind k) {
    if (k == Kind::Start || k == Kind::End || k == Kind::Vertex) return 0;
    return k == Kind::Mid ? 1 : k == Kind::Center ? 2 : 3;
}

std::vector<doc::DimAssoc> round_attachments(const doc::Drawing& d, const doc::Space& space, const doc::Dimension& dim,
                                             bool diameter) {
    Vec2 centre = point_of(dim, "defpt");
    const Vec2 p15 = point_of(dim, "p15");
    double radius = dist(centre, p15);
    if (diameter) {
        centre = {(centre.x + p15.x) / 2, (centre.y + p15.y) / 2};
        radius /= 2;
    }
    const doc::EntityStore* store = d.space(space);
    if (store == nullptr) return {};
    for (const doc::Entity& e : *store) {
        std::optional<std::pair<Vec2, double>> round;
        if (const auto* c = doc::kind_if<doc::Circle>(e.kind)) round = std::pair{Vec2{c->center.x, c->center.y}, c->radius};
        if (const auto* a = doc::kind_if<doc::Arc>(e.kind)) round = std::pair{Vec2{a->center.x, a->center.y}, a->radius};
        if (!round || dist(round->first, centre) > tol_of(round->first) ||
            std::fabs(round->second - radius) > (std::fabs(radius) + 1) * 1e-6)
            continue;
        if (diameter)
            return {{"defpt", e.handle, doc::AssocSnap::on_circle(angle_about(centre, point_of(dim, "defpt")))},
                    {"p15", e.handle, doc::AssocSnap::on_circle(angle_about(centre, p15))}};
        return {{"defpt", e.handle, doc::AssocSnap::plain(Kind::Center)},
                {"p15", e.handle, doc::AssocSnap::on_circle(angle_about(centre, p15))}};
    }
    return {};
}

}  // namespace

std::vector<Candidate> candidates(const doc::EntityKind& kind) {
    std::vector<Candidate> out;
    const doc::Drawing none = doc::Drawing::bare();
    auto add = [&](doc::AssocSnap s) {
        if (auto p = snap_on(none, kind, s)) out.push_back({s, *p});
    };
    if (doc::kind_if<doc::Line>(kind) != nullptr) {
        for (const Kind k : {Kind::Start, Kind::End, Kind::Mid}) add(doc::AssocSnap::plain(k));
    } else if (doc::kind_if<doc::Point>(kind) != nullptr) {
        add(doc::AssocSnap::plain(Kind::Start));
    } else if (doc::kind_if<doc::Circle>(kind) != nullptr) {
        add(doc::AssocSnap::plain(Kind::Center));
    } else if (doc::kind_if<doc::Arc>(kind) != nullptr) {
        for (const Kind k : {Kind::Start, Kind::End, Kind::Center, Kind::Mid}) add(doc::AssocSnap::plain(k));
    } else if (const auto* p = doc::kind_if<doc::LwPolyline>(kind)) {
        const std::size_t n = std::min(p->vertices.size(), POLYLINE_CANDIDATES);
        for (std::size_t i = 0; i < n; ++i) out.push_back({doc::AssocSnap::vertex(i), p->vertices[i].p});
    }
    return out;
}

std::optional<Found> find_snap(const doc::Drawing& d, const doc::Space& space, Vec2 p) {
    const doc::EntityStore* store = d.space(space);
    if (!finite(p) || store == nullptr) return std::nullopt;
    const double t = tol_of(p);
    std::optional<Found> best;
    std::uint32_t best_rank = 0;
    for (const doc::Entity& e : *store) {
        const auto cands = candidates(e.kind);
        for (std::size_t i = 0; i < cands.size(); ++i) {
            if (!(dist(cands[i].point, p) <= t)) continue;
            const std::uint32_t r = rank(cands[i].snap.kind(), i);
            if (!best || r < best_rank) {
                best = Found{e.handle, cands[i].snap};
                best_rank = r;
            }
        }
    }
    return best;
}

SnapIndex::SnapIndex(const doc::Drawing& d, const doc::Space& space) {
    const doc::EntityStore* store = d.space(space);
    if (store == nullptr) return;
    for (const doc::Entity& e : *store) {
        const auto cands = candidates(e.kind);
        for (std::size_t i = 0; i < cands.size(); ++i)
            if (finite(cands[i].point))
                entries_.push_back({cands[i].point, rank(cands[i].snap.kind(), i), entries_.size(), e.handle, cands[i].snap});
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return std::strong_order(a.point.x, b.point.x) < 0; });
}

std::optional<Found> SnapIndex::find(Vec2 p) const {
    if (!finite(p) || entries_.empty()) return std::nullopt;
    const double t = tol_of(p);
    auto lo = std::lower_bound(entries_.begin(), entries_.end(), p.x - t,
                               [](const Entry& e, double x) { return e.point.x < x; });
    auto hi = std::upper_bound(lo, entries_.end(), p.x + t, [](double x, const Entry& e) { return x < e.point.x; });
    const Entry* best = nullptr;
    for (auto it = lo; it != hi; ++it) {
        if (!(dist(it->point, p) <= t)) continue;
        if (best == nullptr || it->rank < best->rank || (it->rank == best->rank && it->sequence < best->sequence))
            best = &*it;
    }
    if (best == nullptr) return std::nullopt;
    return Found{best->handle, best->snap};
}

std::vector<doc::DimAssoc> SnapIndex::auto_assoc(const std::vector<std::pair<std::string, Vec2>>& points) const {
    std::vector<doc::DimAssoc> out;
    for (const auto& [key, p] : points)
        if (auto f = find(p)) out.push_back({key, f->first, f->second});
    return out;
}

std::vector<doc::DimAssoc> auto_assoc(const doc::Drawing& d, const doc::Space& space,
                                      const std::vector<std::pair<std::string, Vec2>>& points) {
    std::vector<doc::DimAssoc> out;
    for (const auto& [key, p] : points)
        if (auto f = find_snap(d, space, p)) out.push_back({key, f->first, f->second});
    return out;
}

std::vector<doc::DimAssoc> reassociate(const doc::Drawing& d, const doc::Space& space, const doc::Dimension& dim) {
    std::vector<std::string> keys;
    switch (dim.kind.kind()) {
        case DK::Linear:
        case DK::Aligned: keys = {"p13", "p14"}; break;
        case DK::Angular: keys = {"p13", "p14", "defpt", "p15"}; break;
        case DK::Angular3P:
        case DK::ArcLength: keys = {"p13", "p14", "p15"}; break;
        case DK::Ordinate: keys = {"p13"}; break;
        case DK::Diameter: return round_attachments(d, space, dim, true);
        case DK::Radius: return round_attachments(d, space, dim, false);
    }
    std::vector<std::pair<std::string, Vec2>> points;
    for (const auto& k : keys) points.emplace_back(k, point_of(dim, k));
    return auto_assoc(d, space, points);
}

std::optional<doc::DimAssoc> on_piece(const doc::Drawing& d, const doc::EntityKind& old,
                                      const std::vector<doc::Handle>& pieces, const doc::DimAssoc& a) {
    if (pieces.empty() || pieces.front() != a.handle) return std::nullopt;
    if (a.snap.kind() == Kind::OnCircle || a.snap.kind() == Kind::Intersection) return std::nullopt;
    const auto target = snap_on(d, old, a.snap);
    if (!target) return std::nullopt;
    const double t = tol_of(*target);
    for (const doc::Handle h : pieces) {
        const doc::Entity* e = d.entity(h);
        if (e == nullptr) continue;
        for (const auto& c : candidates(e->kind))
            if (dist(c.point, *target) <= t && family(c.snap.kind()) == family(a.snap.kind()))
                return doc::DimAssoc{a.point, h, c.snap};
    }
    return std::nullopt;
}

void follow_pieces(doc::Drawing& d, const doc::EntityKind& old, const std::vector<doc::Handle>& pieces) {
    if (pieces.empty()) return;
    const doc::Handle h = pieces.front();
    std::vector<std::pair<doc::Handle, std::vector<doc::DimAssoc>>> queue;
    auto visit = [&](const doc::Entity& e) {
        const auto* dim = doc::kind_if<doc::Dimension>(e.kind);
        if (dim == nullptr) return;
        if (std::none_of(dim->assoc.begin(), dim->assoc.end(), [&](const auto& a) { return a.handle == h; })) return;
        std::vector<doc::DimAssoc> next;
        for (const auto& a : dim->assoc) next.push_back(on_piece(d, old, pieces, a).value_or(a));
        if (next != dim->assoc) queue.emplace_back(e.handle, std::move(next));
    };
    for (const doc::Entity& e : d.model) visit(e);
    for (const auto& l : d.layouts)
        for (const doc::Entity& e : l.paper) visit(e);
    for (auto& [dh, list] : queue)
        (void)d.modify_entity(dh, [&](doc::Entity& e) {
            if (auto* dim = doc::kind_if<doc::Dimension>(e.kind)) dim->assoc = std::move(list);
        });
}

}  // namespace quorvane::engine::assoc
