#include "quorvane/geom/angle.hpp"
#include "quorvane/engine/assoc.hpp"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "quorvane/engine/session.hpp"
#include "quorvane/geom/intersect.hpp"

namespace quorvane::engine::assoc {
namespace {

using geom::Vec2;
using Kind = doc::AssocSnap::Kind;
using DK = doc::DimKind::Kind;

constexpr double HALF_MAX = 8.988465674311579e307;

Vec2 flat(const geom::Vec3& p) { return {p.x, p.y}; }

double normalised(double a) { return geom::norm_angle(a); }

Vec2 midpoint(Vec2 a, Vec2 b) {
    const bool small = std::fabs(a.x) <= HALF_MAX && std::fabs(a.y) <= HALF_MAX && std::fabs(b.x) <= HALF_MAX &&
                       std::fabs(b.y) <= HALF_MAX;
    return small ? Vec2{(a.x + b.x) / 2, (a.y + b.y) / 2} : Vec2{a.x / 2 + b.x / 2, a.y / 2 + b.y / 2};
}

Vec2 on_circle(const geom::Vec3& c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

// Model space first, then each layout's paper space.
const doc::Entity* find(const doc::Drawing& d, doc::Handle h) { return d.entity(h); }

double point_tol(Vec2 p) { return (std::max(std::fabs(p.x), std::fabs(p.y)) + 1) * 1e-6; }

bool known_key(std::string_view k) {
    return k == "p13" || k == "p14" || k == "p15" || k == "p16" || k == "defpt" || k == "text";
}

const geom::Vec3* def_point(const doc::Dimension& dim, std::string_view key) {
    if (key == "text") return &dim.text_mid;
    return def_point_mut(const_cast<doc::Dimension&>(dim), key);
}

// The entity existed before and is now gone or holds other geometry.
bool changed(const doc::Drawing& before, const doc::Drawing& after, doc::Handle h) {
    const doc::Entity* was = find(before, h);
    if (was == nullptr) return false;
    const doc::Entity* now = find(after, h);
    return now == nullptr || !(now->kind == was->kind);
}

bool same_attachment(const doc::DimAssoc& a, const doc::DimAssoc& b) {
    if (a.point != b.point || a.handle != b.handle || a.snap.kind() != b.snap.kind()) return false;
    if (a.snap.kind() == Kind::OnCircle) return a.snap.angle() == b.snap.angle();
    if (a.snap.kind() == Kind::Intersection) return a.snap.other() == b.snap.other();
    if (a.snap.kind() == Kind::Vertex) return a.snap.index() == b.snap.index();
    return true;
}

bool needs_recompute(const doc::Dimension& dim, const doc::Dimension* old, const doc::Drawing& before,
                     const doc::Drawing& after) {
    for (const auto& a : dim.assoc) {
        if (changed(before, after, a.handle)) return true;
        if (a.snap.kind() == Kind::Intersection && changed(before, after, a.snap.other())) return true;
        if (old != nullptr) {
            const bool held = std::any_of(old->assoc.begin(), old->assoc.end(),
                                          [&](const doc::DimAssoc& o) { return same_attachment(o, a); });
            if (old->assoc.empty() || !held) return true;
        }
    }
    return false;
}

// The attachment held where it was: the old point lay on the old geometry.
bool held_before(const doc::DimAssoc& a, const doc::Dimension& old, const doc::Drawing& before) {
    const doc::DimAssoc* was = &a;
    for (const auto& o : old.assoc)
        if (o.point == a.point) {
            was = &o;
            break;
        }
    const doc::Entity* e = find(before, was->handle);
    if (e == nullptr) return true;
    const auto p = snap_on(before, e->kind, was->snap);
    if (!p) return true;
    const geom::Vec3* q = def_point(old, was->point);
    if (q == nullptr) return true;
    return std::hypot(q->x - p->x, q->y - p->y) <= point_tol(*p);
}

template <class Visit>
void each_space(const doc::Drawing& d, Visit&& visit) {
    for (const doc::Entity& e : d.model) visit(e);
    for (const auto& l : d.layouts)
        for (const doc::Entity& e : l.paper) visit(e);
}

}  // namespace

geom::Vec3* def_point_mut(doc::Dimension& dim, std::string_view key) {
    if (key == "p13") return &dim.first_measured;
    if (key == "p14") return &dim.second_measured;
    if (key == "p15") return &dim.third_measured;
    if (key == "p16") return &dim.arc_point;
    if (key == "defpt") return &dim.defpt;
    return nullptr;
}

std::optional<Vec2> snap_on(const doc::Drawing& d, const doc::EntityKind& kind, const doc::AssocSnap& snap) {
    const Kind k = snap.kind();
    if (const auto* l = doc::kind_if<doc::Line>(kind)) {
        if (k == Kind::Start) return flat(l->a);
        if (k == Kind::End) return flat(l->b);
        if (k == Kind::Mid) return midpoint(flat(l->a), flat(l->b));
        if (k == Kind::Intersection) {
            const doc::Entity* other = find(d, snap.other());
            const auto* m = other != nullptr ? doc::kind_if<doc::Line>(other->kind) : nullptr;
            if (m == nullptr) return std::nullopt;
            const auto hit = geom::line_line_infinite(flat(l->a), flat(l->b), flat(m->a), flat(m->b));
            if (!hit) return std::nullopt;
            return hit->p;
        }
        return std::nullopt;
    }
    if (const auto* p = doc::kind_if<doc::Point>(kind)) {
        if (k == Kind::Start || k == Kind::Center) return flat(p->p);
        return std::nullopt;
    }
    if (const auto* c = doc::kind_if<doc::Circle>(kind)) {
        if (k == Kind::Center) return flat(c->center);
        if (k == Kind::OnCircle) return on_circle(c->center, c->radius, snap.angle());
        return std::nullopt;
    }
    if (const auto* a = doc::kind_if<doc::Arc>(kind)) {
        const double r = std::fabs(a->radius);
        const double s = normalised(a->start), e = normalised(a->end);
        switch (k) {
            case Kind::Center: return flat(a->center);
            case Kind::OnCircle: return on_circle(a->center, a->radius, snap.angle());
            case Kind::Start: return on_circle(a->center, r, s);
            case Kind::End: return on_circle(a->center, r, e);
            case Kind::Mid: {
                const double h = normalised(e - s);
                return on_circle(a->center, r, s + (h <= 1e-9 ? std::numbers::pi : h / 2));
            }
            default: return std::nullopt;
        }
    }
    if (const auto* p = doc::kind_if<doc::LwPolyline>(kind)) {
        if (p->vertices.empty()) return std::nullopt;
        if (k == Kind::Start) return p->vertices.front().p;
        if (k == Kind::End) return p->vertices.back().p;
        if (k == Kind::Vertex && snap.index() < p->vertices.size()) return p->vertices[snap.index()].p;
        return std::nullopt;
    }
    return std::nullopt;
}

doc::Dimension recompute(const doc::Dimension& present, const doc::Dimension* old_dim, const doc::Drawing& before,
                         const doc::Drawing& after) {
    const doc::Dimension& old = old_dim != nullptr ? *old_dim : present;
    doc::Dimension r = present;
    std::vector<doc::DimAssoc> kept;
    for (const auto& a : present.assoc) {
        if (!known_key(a.point) || !held_before(a, old, before)) continue;
        const doc::Entity* e = find(after, a.handle);
        if (e == nullptr || !snap_on(after, e->kind, a.snap)) continue;
        kept.push_back(a);
    }
    r.assoc = kept;
    std::vector<std::pair<std::string, Vec2>> moved;
    for (const auto& a : kept) {
        const auto p = snap_on(after, find(after, a.handle)->kind, a.snap);
        const geom::Vec3* q = def_point(present, a.point);
        if (p && q != nullptr) moved.emplace_back(a.point, Vec2{p->x - q->x, p->y - q->y});
    }
    for (const auto& a : kept) {
        const auto p = snap_on(after, find(after, a.handle)->kind, a.snap);
        if (geom::Vec3* q = def_point_mut(r, a.point); p && q != nullptr) {
            q->x = p->x;
            q->y = p->y;
        }
    }
    if (!moved.empty()) {
        const Vec2 d0 = moved.front().second;
        const double len = std::hypot(d0.x, d0.y);
        const bool rigid = len > 0 && std::all_of(moved.begin(), moved.end(), [&](const auto& m) {
                               return std::hypot(m.second.x - d0.x, m.second.y - d0.y) <= (len + 1) * 1e-9;
                           });
        if (rigid) {
            auto recorded = [&](std::string_view k) {
                return std::any_of(moved.begin(), moved.end(), [&](const auto& m) { return m.first == k; });
            };
            auto shift = [&](geom::Vec3& p) {
                p.x += d0.x;
                p.y += d0.y;
            };
            const DK kind = r.kind.kind();
            const bool linear = kind == DK::Linear || kind == DK::Aligned;
            if (!recorded("defpt") && kind != DK::Ordinate) shift(r.defpt);
            if (!recorded("p13") && !linear) shift(r.first_measured);
            if (!recorded("p14") && !linear) shift(r.second_measured);
            if (!recorded("p15")) shift(r.third_measured);
            if (!recorded("p16")) shift(r.arc_point);
            shift(r.text_mid);
        }
    }
    if (!(r == present)) r.block.reset();
    return r;
}

std::size_t update(std::shared_ptr<const doc::Drawing>& drawing, const doc::Drawing& before) {
    const doc::Drawing& after = *drawing;
    std::vector<std::pair<doc::Handle, doc::Dimension>> queue;
    each_space(after, [&](const doc::Entity& e) {
        const auto* dim = doc::kind_if<doc::Dimension>(e.kind);
        if (dim == nullptr || dim->assoc.empty()) return;
        const doc::Entity* was = find(before, e.handle);
        const doc::Dimension* old = was != nullptr ? doc::kind_if<doc::Dimension>(was->kind) : nullptr;
        if (!needs_recompute(*dim, old, before, after)) return;
        doc::Dimension r = recompute(*dim, old, before, after);
        if (!(r == *dim)) queue.emplace_back(e.handle, std::move(r));
    });
    if (queue.empty()) return 0;
    auto copy = std::make_shared<doc::Drawing>(after);
    for (auto& [h, dim] : queue)
        (void)copy->modify_entity(h, [&](doc::Entity& e) {
            if (auto* held = doc::kind_if<doc::Dimension>(e.kind)) *held = std::move(dim);
        });
    const std::size_t n = queue.size();
    drawing = std::move(copy);
    return n;
}

void after_command(Session& s, const std::shared_ptr<const doc::Drawing>& before,
                   std::optional<std::uint64_t> expected_doc) {
    DocState* d = s.active_mut();
    if (!before || d == nullptr) return;
    if (expected_doc && d->uid != *expected_doc) return;
    if (d->drawing == before) return;
    std::shared_ptr<const doc::Drawing> drawing = d->drawing;
    if (update(drawing, *before) > 0) {
        d->drawing = std::move(drawing);
        d->writable = nullptr;
    }
}

}  // namespace quorvane::engine::assoc
