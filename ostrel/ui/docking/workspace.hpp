#pragma once
// What the application keeps of its dock between frames and runs: the current layout,
// the hidden panels with the place each returns to, an optional saved layout and a lock
// that stops rearranging. Changes are transactions on a copy of the whole workspace, so
// the hidden list always stays in step with the layout.

#include <algorithm>

#include "ostrel/ui/docking/layout.hpp"

namespace ostrel::ui::docking {

inline constexpr std::uint32_t WORKSPACE_VERSION = 2;

template <PanelType P>
struct Workspace {
    using PermissionFn = typename Layout<P>::PermissionFn;
    using Hidden = std::vector<std::pair<P, Location<P>>>;

    std::uint32_t version = WORKSPACE_VERSION;
    Layout<P> layout;
    Hidden hidden;
    std::optional<Layout<P>> saved;
    bool locked = false;

    friend bool operator==(const Workspace&, const Workspace&) = default;

    Result<void> validate() const;
    Result<std::vector<P>> apply_all(const std::vector<Action<P>>& actions, const PermissionFn& perms);
    Result<void> set_visible(const P& p, bool show, const std::optional<P>& anchor, const PermissionFn& perms);
    static Result<void> restore_from_hidden(Hidden& hidden, Layout<P>& layout, const P& p);

    // The callback with moving, floating and closing withdrawn while the workspace is locked.
    PermissionFn locked_view(PermissionFn perms) const {
        if (!locked) return perms;
        return [perms = std::move(perms)](const P& p) {
            Permissions out = perms(p);
            out.can_move = out.can_float = out.can_close = false;
            return out;
        };
    }
};

// Where each of the panels about to be closed goes back to. Each is located with the
// panels after it already gone, so putting them back in list order finds every anchor.
template <PanelType P>
std::vector<std::pair<P, Location<P>>> close_locations(const Layout<P>& layout, const std::vector<P>& panels) {
    std::vector<std::pair<P, Location<P>>> out;
    if (panels.size() == 1) {
        if (auto loc = layout.location(panels.front())) out.emplace_back(panels.front(), std::move(*loc));
        return out;
    }
    Layout<P> copy = layout;
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (auto loc = copy.location(*it)) out.emplace_back(*it, std::move(*loc));
        copy.take(*it);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

template <PanelType P>
Result<void> Workspace<P>::validate() const {
    if (version > WORKSPACE_VERSION) return std::unexpected(LayoutError::NewerVersion);
    if (auto ok = layout.validate(); !ok) return ok;
    if (saved) {
        if (auto ok = saved->validate(); !ok) return ok;
    }
    if (hidden.size() > MAX_PANELS) return std::unexpected(LayoutError::TooLarge);
    const auto placed = layout.panels();
    std::unordered_set<P> seen(placed.begin(), placed.end());
    for (const auto& [p, loc] : hidden)
        if (!seen.insert(p).second) return std::unexpected(LayoutError::DuplicatePanel);
    return {};
}

template <PanelType P>
Result<std::vector<P>> Workspace<P>::apply_all(const std::vector<Action<P>>& actions, const PermissionFn& perms) {
    if (auto ok = validate(); !ok) return std::unexpected(ok.error());
    Workspace copy = *this;
    const PermissionFn guarded = locked_view(perms);
    std::vector<P> closed;
    for (const auto& a : actions) {
        auto closing = copy.layout.closed_by(a);
        if (!closing) return std::unexpected(closing.error());
        auto records = close_locations(copy.layout, *closing);
        const bool native = std::holds_alternative<action::SetNative<P>>(a);
        auto applied = copy.layout.apply_with_permissions(a, native ? perms : guarded);
        if (!applied) return std::unexpected(applied.error());
        for (auto& [p, loc] : records) {
            std::erase_if(copy.hidden, [&](const auto& h) { return h.first == p; });
            copy.hidden.emplace_back(p, std::move(loc));
        }
        closed.insert(closed.end(), closing->begin(), closing->end());
    }
    const auto placed = copy.layout.panels();
    auto is_placed = [&](const P& p) { return std::find(placed.begin(), placed.end(), p) != placed.end(); };
    std::erase_if(copy.hidden, [&](const auto& h) { return is_placed(h.first); });
    std::vector<P> kept;
    for (const auto& p : closed)
        if (!is_placed(p) && std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
    if (auto ok = copy.validate(); !ok) return std::unexpected(ok.error());
    *this = std::move(copy);
    return kept;
}

template <PanelType P>
Result<void> Workspace<P>::set_visible(const P& p, bool show, const std::optional<P>& anchor, const PermissionFn& perms) {
    if (auto ok = validate(); !ok) return ok;
    const bool placed = layout.contains(p);
    if (show && placed) {
        auto r = apply_all({action::Activate<P>{p}}, [](const P&) { return Permissions::all(); });
        if (!r) return std::unexpected(r.error());
        return {};
    }
    if (!show && !placed) return {};
    if (!show) {
        auto r = apply_all({action::Close<P>{p}}, perms);
        if (!r) return std::unexpected(r.error());
        return {};
    }
    Layout<P> copy = layout;
    Hidden records = hidden;
    if (!restore_from_hidden(records, copy, p)) {
        records = hidden;
        copy = layout;
        if (auto r = copy.apply_with_permissions(action::Open<P>{p, anchor}, perms); !r) return std::unexpected(r.error());
    }
    if (auto r = copy.apply(action::Activate<P>{p}); !r) return std::unexpected(r.error());
    std::erase_if(records, [&](const auto& h) { return h.first == p; });
    layout = std::move(copy);
    hidden = std::move(records);
    return {};
}

namespace detail {
inline Zone opposite(Zone z) {
    switch (z) {
    case Zone::Left: return Zone::Right;
    case Zone::Right: return Zone::Left;
    case Zone::Top: return Zone::Bottom;
    case Zone::Bottom: return Zone::Top;
    default: return z;
    }
}

// The record of a hidden neighbour turned around, so that it comes back beside the panel
// that now stands in its place; none ends the rewriting.
template <class P>
std::optional<Location<P>> turned_around(const std::pair<P, Location<P>>& prev, const std::pair<P, Location<P>>& cur,
                                         Location<P> mine) {
    Location<P> out = std::move(mine);
    out.anchor = prev.first;
    out.sibling.clear();
    out.floating.reset();
    out.size.reset();
    const auto& was = prev.second.placement;
    if (const auto* t = std::get_if<placement::Tab<P>>(&was)) {
        if (t->before && *t->before == cur.first) {
            placement::Tab<P> tab;
            if (const auto* own = std::get_if<placement::Tab<P>>(&cur.second.placement)) tab.before = own->before;
            out.placement = tab;
        } else {
            out.placement = placement::Tab<P>{prev.first};
        }
        return out;
    }
    if (const auto* s = std::get_if<placement::Split>(&was)) {
        if (s->zone == Zone::Center) {
            out.placement = placement::Tab<P>{prev.first};
        } else {
            out.placement = placement::Split{opposite(s->zone)};
            out.size = prev.second.size;
        }
        return out;
    }
    if (const auto* s = std::get_if<placement::SplitSized>(&was)) {
        if (s->zone == Zone::Center) return std::nullopt;
        out.placement = placement::Split{opposite(s->zone)};
        out.size = prev.second.size;
        return out;
    }
    if (const auto* g = std::get_if<placement::Group>(&was)) {
        out.placement = placement::Group{!g->below, std::nullopt};
        return out;
    }
    if (const auto* c = std::get_if<placement::Column>(&was)) {
        out.placement = placement::Column{!c->after};
        return out;
    }
    return std::nullopt;
}
}  // namespace detail

template <PanelType P>
Result<void> Workspace<P>::restore_from_hidden(Hidden& hidden, Layout<P>& layout, const P& p) {
    auto record_of = [&](const P& q) {
        return std::find_if(hidden.begin(), hidden.end(), [&](const auto& h) { return h.first == q; });
    };
    auto first = record_of(p);
    if (first == hidden.end()) return std::unexpected(LayoutError::MissingTarget);
    Hidden chain{*first};
    while (true) {
        const auto& anchor = chain.back().second.anchor;
        if (!anchor) break;
        const bool cycle = std::any_of(chain.begin(), chain.end(), [&](const auto& h) { return h.first == *anchor; });
        auto next = record_of(*anchor);
        if (cycle || next == hidden.end()) break;
        chain.push_back(*next);
    }
    std::optional<std::size_t> used;
    for (std::size_t i = chain.size(); i-- > 0;) {
        Location<P> loc = chain[i].second;
        if (chain.front().second.group) loc.group = chain.front().second.group;
        auto r = layout.restore(p, loc);
        if (r) {
            used = i;
            break;
        }
        if (r.error() != LayoutError::MissingTarget) return r;
    }
    if (!used) return std::unexpected(LayoutError::MissingTarget);
    for (std::size_t k = 1; k <= *used; ++k) {
        auto it = record_of(chain[k].first);
        if (it == hidden.end()) continue;
        auto turned = detail::turned_around(chain[k - 1], chain[k], it->second);
        if (!turned) break;
        it->second = std::move(*turned);
    }
    return {};
}

}  // namespace ostrel::ui::docking
