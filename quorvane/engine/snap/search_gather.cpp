#include <algorithm>
#include <cmath>
#include <limits>

#include "quorvane/doc/store/extents.hpp"
#include "quorvane/engine/snap/search.hpp"
#include "quorvane/engine/snap/viewport.hpp"

namespace quorvane::engine::snap {

namespace {

using Alt = doc::EntityKind::Alt;

geom::Bounds2 square(Vec2 c, double half) {
    if (std::isnan(c.x) || std::isnan(c.y)) return geom::Bounds2{c, c};
    return geom::Bounds2{c - Vec2{half, half}, c + Vec2{half, half}};
}

bool unbounded(const doc::Entity& e) {
    const auto alt = static_cast<Alt>(e.kind.index());
    return alt == Alt::RayKind || alt == Alt::XLineKind;
}

bool near_square(const doc::Drawing& drawing, const doc::Entity& e, const geom::Bounds2& query, double r) {
    if (unbounded(e)) return true;
    geom::Bounds2 b = doc::extents::entity_bounds(drawing, e);
    if (b.is_empty()) return false;
    b.min -= Vec2{r, r};
    b.max += Vec2{r, r};
    return boxes_touch(b, query);
}

// The entities of a store in draw order, narrowed by the index when the store is
// large enough for one. The index answers positions; the store is walked once.
template <class Visit>
void enumerate(const doc::EntityStore& store, const IndexQuery* index, const geom::Bounds2& box, Visit&& visit) {
    if (index == nullptr || !*index || store.len() < INDEX_THRESHOLD) {
        for (const doc::Entity& e : store) {
            if (!visit(e)) return;
        }
        return;
    }
    const std::vector<std::uint32_t> numbers = (*index)(box);
    auto next = numbers.begin();
    std::uint32_t n = 0;
    for (auto it = store.begin(); it != store.end() && next != numbers.end(); ++it, ++n) {
        if (*next != n) continue;
        ++next;
        if (!visit(*it)) return;
    }
}

}  // namespace

double snap_score(std::uint32_t mode, Vec2 point, Vec2 cursor, double r) {
    const double d = (point - cursor).len();
    return mode == osmode::ENDPOINT || mode == osmode::INTERSECTION ? d - PREFERRED_BONUS * r : d;
}

std::optional<Gathered> gather_in(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                                  std::uint32_t modes, std::span<const std::string> excluded, Vec2 cursor, double r) {
    const doc::EntityStore* store = drawing.space(space);
    if (store == nullptr) return std::nullopt;
    const geom::Bounds2 query = square(cursor, r);
    Gathered out;
    Sink sink{out.candidates, out.prims, r, query, modes};
    std::uint32_t budget = BLOCK_BUDGET;
    std::size_t offered = 0;
    enumerate(*store, index, square(cursor, 2 * r), [&](const doc::Entity& e) {
        if (!drawing.is_visible(e) || excluded_layer(e.common.layer, excluded)) return true;
        if (!near_square(drawing, e, query, r)) return true;
        if (offered >= MAX_OFFERED) return false;
        sink.insertion(e.kind);
        sink.object(e.kind, std::nullopt);
        if (const auto* ref = doc::kind_if<doc::Insert>(e.kind)) {
            block_leaves(drawing, *ref, geom::Mat3::identity(), 0, budget, excluded,
                         [&](const doc::EntityKind& k, const geom::Mat3& m) { sink.object(k, m); });
        } else if (const auto* dim = doc::kind_if<doc::Dimension>(e.kind)) {
            sink.dimension(drawing, *dim, budget, excluded);
        }
        ++offered;
        return true;
    });
    return out;
}

std::optional<SnapHit> osnap(const doc::Drawing& drawing, const doc::Space& space, std::uint32_t modes,
                             std::optional<Vec2> from, bool allow_deferred, Vec2 cursor, double r) {
    if (modes == 0 || (modes & osmode::SUSPENDED) != 0) return std::nullopt;
    return osnap_with_neighborhood(drawing, space, nullptr, modes, from, cursor, r, allow_deferred).hit;
}

Neighborhood osnap_with_neighborhood(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                                     std::uint32_t modes, std::optional<Vec2> from, Vec2 cursor, double r,
                                     bool allow_deferred, const IndexQuery* model_index) {
    Neighborhood out;
    if (modes == 0 || (modes & osmode::SUSPENDED) != 0 || !finite(cursor) || !(r > 0) || !std::isfinite(r)) return out;
    if (auto own = osnap_in_with_prims(drawing, space, index, {modes, from, cursor, r, allow_deferred, {}, {}})) {
        out.hit = std::move(own->hit);
        out.prims = std::move(own->prims);
    }
    const doc::Space model = doc::Space::model();
    for (const viewport::Projection& p : viewport::near(drawing, space, cursor, r)) {
        const Vec2 c = p.to_model(cursor);
        const std::optional<Vec2> f = from ? std::optional(p.to_model(*from)) : std::nullopt;
        const double mr = r / p.scale;
        if (!finite(c) || (f && !finite(*f)) || !std::isfinite(mr) || !(mr > 0)) continue;
        const SearchArgs args{modes, f, c, mr, allow_deferred, p.viewport->frozen_layers, p.model};
        auto found = osnap_in_with_prims(drawing, model, model_index, args);
        if (!found || !found->hit) continue;
        auto mapped = p.hit(*found->hit);
        if (!mapped) continue;
        if (!out.hit || snap_score(out.hit->mode, out.hit->point, cursor, r) >
                            snap_score(mapped->mode, mapped->point, cursor, r)) {
            out.hit = std::move(mapped);
        }
    }
    return out;
}

}  // namespace quorvane::engine::snap
