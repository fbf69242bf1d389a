#include "quorvane/io/dxf_write/assoc_refs.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_shared/dim_assoc_points.hpp"

namespace quorvane::io::dxf_write::assoc {

namespace {

using Snap = doc::AssocSnap::Kind;

constexpr std::int64_t END_POINT = 1;
constexpr std::int64_t MIDPOINT = 2;
constexpr std::int64_t CENTER = 3;
constexpr std::int64_t NODE = 4;
constexpr std::int64_t INTERSECTION = 6;
constexpr std::int64_t NEAREST = 10;
constexpr std::int64_t START_POINT = 13;

const doc::Entity* find(const doc::Drawing& drawing, doc::Handle h) {
    if (const doc::Entity* e = drawing.model.get(h)) return e;
    for (const doc::Layout& l : drawing.layouts) {
        if (const doc::Entity* e = l.paper.get(h)) return e;
    }
    return nullptr;
}

// Kinds a standard reference cannot point into.
bool unreferable(const doc::Entity& e) {
    return std::holds_alternative<doc::Polyline3d>(e.kind) || doc::kind_is<doc::MLine>(e.kind);
}

geom::Vec3 point_named(const doc::Dimension& d, std::string_view name) {
    if (name == "p13") return d.first_measured;
    if (name == "p14") return d.second_measured;
    if (name == "p15") return d.third_measured;
    return d.arc_point;
}

StdAssoc radial(const doc::Drawing& drawing, const doc::Dimension& dim) {
    for (const doc::DimAssoc& a : dim.assoc) {
        const doc::Entity* e = find(drawing, a.handle);
        if (e == nullptr) continue;
        std::optional<geom::Vec3> c;
        if (const auto* ci = std::get_if<doc::Circle>(&e->kind)) c = ci->center;
        if (const auto* ar = std::get_if<doc::Arc>(&e->kind)) c = ar->center;
        if (!c || !std::isfinite(c->x) || !std::isfinite(c->y) || !std::isfinite(c->z)) continue;
        ctx::OsnapRef r;
        r.osnap_type = CENTER;
        r.object = e->handle;
        r.point = geom::Vec3{c->x, c->y, 0.0};
        return StdAssoc{2, {r}};
    }
    return {};
}

// A reference to a vertex of a lightweight polyline, through one of the
// straight segments that meet there.
std::optional<ctx::OsnapRef> lw_ref(const doc::LwPolyline& pl, const doc::AssocSnap& snap) {
    const std::uint64_t n = pl.vertices.size();
    std::uint64_t v = 0;
    switch (snap.kind()) {
        case Snap::Start: v = 0; break;
        case Snap::End:
            if (n == 0) return std::nullopt;
            v = n - 1;
            break;
        case Snap::Vertex: v = snap.index(); break;
        default: return std::nullopt;
    }
    if (v >= n || n < 2) return std::nullopt;
    const std::uint64_t segments = pl.closed ? n : n - 1;
    // Segment k runs from vertex k - 1; the closing one from vertex n - 1.
    const auto usable = [&](std::uint64_t k) {
        return k >= 1 && k <= segments && pl.vertices[k - 1].bulge == 0.0;
    };
    struct Candidate {
        std::uint64_t segment;
        std::int64_t type;
        double param;
    };
    std::vector<Candidate> tries;
    if (v > 0) {
        tries.push_back({v, END_POINT, 1.0});
        if (v < segments) tries.push_back({v + 1, START_POINT, 0.0});
    } else {
        tries.push_back({1, START_POINT, 0.0});
        if (pl.closed) tries.push_back({n, END_POINT, 1.0});
    }
    for (const Candidate& c : tries) {
        if (!usable(c.segment)) continue;
        ctx::OsnapRef r;
        r.osnap_type = c.type;
        r.near_param = c.param;
        r.subentity = static_cast<std::int64_t>(c.segment);
        return r;
    }
    return std::nullopt;
}

std::optional<ctx::OsnapRef> plain_ref(const doc::Drawing& drawing, const doc::Entity& e,
                                       const doc::AssocSnap& snap) {
    const bool point = std::holds_alternative<doc::Point>(e.kind);
    ctx::OsnapRef r;
    switch (snap.kind()) {
        case Snap::Start: r.osnap_type = point ? END_POINT : START_POINT; break;
        case Snap::End:
            r.osnap_type = END_POINT;
            r.near_param = 1.0;
            break;
        case Snap::Mid: r.osnap_type = MIDPOINT; break;
        case Snap::Center: r.osnap_type = point ? NODE : CENTER; break;
        case Snap::OnCircle:
            r.osnap_type = NEAREST;
            r.near_param = snap.angle();
            break;
        case Snap::Intersection: {
            const doc::Entity* other = find(drawing, snap.other());
            if (other == nullptr || unreferable(*other) || std::holds_alternative<doc::LwPolyline>(other->kind)) {
                return std::nullopt;
            }
            r.osnap_type = INTERSECTION;
            r.intersection = snap.other();
            break;
        }
        case Snap::Vertex: r.osnap_type = END_POINT; break;
    }
    return r;
}

}  // namespace

StdAssoc std_assoc_refs(const doc::Drawing& drawing, const doc::Dimension& dim) {
    using K = doc::DimKind::Kind;
    if (dim.kind.kind() == K::Diameter || dim.kind.kind() == K::Radius) return radial(drawing, dim);
    StdAssoc out;
    const auto names = dxf_shared::assoc_point_names(dim.kind.kind());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto a = std::find_if(dim.assoc.begin(), dim.assoc.end(),
                                    [&](const doc::DimAssoc& x) { return x.point == names[i]; });
        if (a == dim.assoc.end()) continue;
        const doc::Entity* e = find(drawing, a->handle);
        if (e == nullptr || unreferable(*e)) continue;
        std::optional<ctx::OsnapRef> r;
        if (const auto* pl = std::get_if<doc::LwPolyline>(&e->kind)) {
            r = lw_ref(*pl, a->snap);
        } else {
            r = plain_ref(drawing, *e, a->snap);
        }
        if (!r) continue;
        r->object = e->handle;
        r->point = point_named(dim, names[i]);
        out.refs.push_back(*r);
        out.flags |= std::uint64_t{1} << i;
    }
    return out;
}

}  // namespace quorvane::io::dxf_write::assoc
