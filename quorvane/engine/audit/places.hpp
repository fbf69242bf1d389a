// The places an audit walks and the changes it makes to them.
//
// Entities live in model space, in each layout's paper space and in each block
// definition; the audit visits them in that order (layouts by position, blocks
// by name), each place in draw order. Changes to a place are gathered as
// actions and applied when the place is finished, so every entity of a place
// is examined as it was when the place was reached, and a place with nothing
// to change (a shared block definition, a shared chunk) is never copied.
#pragma once

#include <functional>
#include <unordered_set>
#include <variant>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/audit/report.hpp"

namespace quorvane::engine::audit {

struct Action {
    // The entity leaves its store.
    struct Remove {
        doc::Handle handle;
    };
    // The entity with the same handle is replaced, keeping its place in the draw order.
    struct Replace {
        doc::Entity entity;
    };
    // The entity leaves and a copy under a fresh handle joins the end of the draw order.
    struct Rehandle {
        doc::Handle handle;
    };
    std::variant<Remove, Replace, Rehandle> what;
};

// Model space, every layout by position, every block definition by name.
std::vector<Loc> places(const doc::Drawing& d);

// The entity store of a place, or none (a layout index past the end, an unknown block).
const doc::EntityStore* store_of(const doc::Drawing& d, const Loc& loc);

// Changes the entity store of one place. Fresh handles for the rehandled
// entities are taken first, one an action in list order, whether or not the
// entity is there.
void apply(doc::Drawing& d, const Loc& loc, const std::vector<Action>& actions);

// The handles of every entity of every place.
std::unordered_set<std::uint64_t> all_handles(const doc::Drawing& d);

// Every entity of the drawing, place by place in place order, each in draw order.
void each_entity(const doc::Drawing& d, const std::function<void(const doc::Entity&)>& visit);

}  // namespace quorvane::engine::audit
