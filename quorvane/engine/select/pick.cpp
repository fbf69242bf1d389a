// Picking the entity under a point: topmost first, within the pick tolerance.
#include <cmath>

#include "quorvane/doc/store/extents.hpp"
#include "quorvane/engine/select/select.hpp"
#include "quorvane/engine/spatial.hpp"

namespace quorvane::engine::select {
namespace {

using geom::Bounds2;
using geom::Vec2;

// Visits the entities within `t` of q, topmost first, until `take` says stop.
template <class Take>
void picks(const doc::Drawing& d, const doc::Space& space, Excluded excluded, Vec2 q, double t, Take&& take) {
    const doc::EntityStore* store = d.space(space);
    if (store == nullptr) return;
    std::shared_ptr<const SpatialIndex> index;
    if (store->len() >= SPATIAL_MIN_ENTITIES) index = spatial::index_store(d, *store);
    Bounds2 square{q, q};
    if (!std::isnan(q.x) && !std::isnan(q.y)) square = {q - Vec2{t, t}, q + Vec2{t, t}};
    const Bounds2 query{square.min - Vec2{t, t}, square.max + Vec2{t, t}};
    const auto cands = candidates(d, space, index.get(), query, true, true);
    if (!cands) return;
    for (const auto& c : *cands) {
        const doc::Entity& e = *c.entity;
        if (!d.is_visible(e) || on_frozen_layer(excluded, e)) continue;
        if (!infinite_line(e)) {
            Bounds2 box = c.box ? *c.box : doc::extents::entity_bounds(d, e);
            if (!box_valid(box)) continue;
            box = {box.min - Vec2{t, t}, box.max + Vec2{t, t}};
            if (!box_valid(box) || box.min.x > square.max.x || square.min.x > box.max.x || box.min.y > square.max.y ||
                square.min.y > box.max.y)
                continue;
        }
        if (entity_distance(d, e, q, t / 4.0) <= t && !take(e.handle)) return;
    }
}

}  // namespace

std::optional<doc::Handle> pick_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded, Vec2 q,
                                   double t) {
    std::optional<doc::Handle> out;
    picks(d, space, excluded, q, t, [&](doc::Handle h) {
        out = h;
        return false;
    });
    return out;
}

std::vector<doc::Handle> pick_all_in(const doc::Drawing& d, const doc::Space& space, Excluded excluded, Vec2 q,
                                     double t) {
    std::vector<doc::Handle> out;
    picks(d, space, excluded, q, t, [&](doc::Handle h) {
        out.push_back(h);
        return true;
    });
    return out;
}

}  // namespace quorvane::engine::select
