#include "quorvane/engine/audit/places.hpp"

#include <limits>
#include <memory>

namespace quorvane::engine::audit {

namespace {

// Handles from here up are never issued.
constexpr std::uint64_t TOP = doc::Drawing::HANDLE_CEILING;

// One fresh handle a rehandle action, in list order; none once the drawing has
// no free handle left (that entity then keeps the handle it has).
std::vector<std::optional<doc::Handle>> fresh_handles(doc::Drawing& d, const std::vector<Action>& actions) {
    std::vector<std::optional<doc::Handle>> fresh;
    for (const Action& a : actions) {
        if (!std::holds_alternative<Action::Rehandle>(a.what)) continue;
        const std::optional<doc::Handle> h = d.next_handle();
        fresh.push_back(h);
        if (h) d.handle_seed = h->value == std::numeric_limits<std::uint64_t>::max() ? TOP : h->value + 1;
    }
    return fresh;
}

doc::EntityStore* writable_store(doc::Drawing& d, const Loc& loc) {
    if (std::holds_alternative<Loc::Model>(loc.where)) return &d.model;
    if (const auto* l = std::get_if<Loc::Layout>(&loc.where))
        return l->index < d.layouts.size() ? &d.layouts[l->index].paper : nullptr;
    const auto it = d.blocks.find(std::get<Loc::Block>(loc.where).name);
    if (it == d.blocks.end()) return nullptr;
    // Block definitions are shared between copies of a drawing: change a copy of our own.
    auto own = std::make_shared<doc::Block>(*it->second);
    doc::EntityStore* store = &own->entities;
    it->second = std::move(own);
    return store;
}

}  // namespace

std::vector<Loc> places(const doc::Drawing& d) {
    std::vector<Loc> out{Loc{Loc::Model{}}};
    for (std::size_t i = 0; i < d.layouts.size(); ++i) out.push_back(Loc{Loc::Layout{i}});
    for (const auto& [name, block] : d.blocks) out.push_back(Loc{Loc::Block{name}});
    return out;
}

const doc::EntityStore* store_of(const doc::Drawing& d, const Loc& loc) {
    if (std::holds_alternative<Loc::Model>(loc.where)) return &d.model;
    if (const auto* l = std::get_if<Loc::Layout>(&loc.where))
        return l->index < d.layouts.size() ? &d.layouts[l->index].paper : nullptr;
    const auto it = d.blocks.find(std::get<Loc::Block>(loc.where).name);
    return it == d.blocks.end() ? nullptr : &it->second->entities;
}

void apply(doc::Drawing& d, const Loc& loc, const std::vector<Action>& actions) {
    if (actions.empty()) return;
    const std::vector<std::optional<doc::Handle>> fresh = fresh_handles(d, actions);
    doc::EntityStore* store = writable_store(d, loc);
    if (store == nullptr) return;
    std::size_t next_fresh = 0;
    for (const Action& a : actions) {
        if (const auto* r = std::get_if<Action::Remove>(&a.what)) {
            store->remove(r->handle);
        } else if (const auto* r = std::get_if<Action::Replace>(&a.what)) {
            store->replace(r->entity);
        } else {
            const std::optional<doc::Handle> h = fresh[next_fresh++];
            if (!h) continue;
            const std::shared_ptr<const doc::Entity> old = store->remove(std::get<Action::Rehandle>(a.what).handle);
            if (!old) continue;
            doc::Entity copy = *old;
            copy.handle = *h;
            store->push(std::move(copy));
        }
    }
}

std::unordered_set<std::uint64_t> all_handles(const doc::Drawing& d) {
    std::unordered_set<std::uint64_t> out;
    each_entity(d, [&](const doc::Entity& e) { out.insert(e.handle.value); });
    return out;
}

void each_entity(const doc::Drawing& d, const std::function<void(const doc::Entity&)>& visit) {
    for (const Loc& loc : places(d)) {
        const doc::EntityStore* store = store_of(d, loc);
        if (store == nullptr) continue;
        for (const doc::Entity& e : *store) visit(e);
    }
}

}  // namespace quorvane::engine::audit
