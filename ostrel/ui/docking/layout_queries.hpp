#pragma once
// Read-only questions about a layout: its panels, which share a group, what an action
// would close and where a panel would go back to. Included by layout.hpp.

#include <algorithm>

namespace ostrel::ui::docking {

template <PanelType P>
std::vector<P> Layout<P>::panels() const {
    std::vector<P> out;
    if (root) {
        std::vector<const Node<P>*> todo{&*root};
        std::size_t popped = 0;
        while (!todo.empty() && popped < MAX_WALK && out.size() < MAX_PANELS) {
            const Node<P>* n = todo.back();
            todo.pop_back();
            ++popped;
            if (const auto* s = n->split()) {
                if (s->second) todo.push_back(s->second.get());
                if (s->first) todo.push_back(s->first.get());
            } else {
                leaf_panels(*n, out, MAX_PANELS);
            }
        }
    }
    for (std::size_t w = 0; w < floating.size() && w < MAX_WINDOWS && out.size() < MAX_PANELS; ++w) {
        for (const auto& p : tree_panels(floating[w].root)) {
            if (out.size() >= MAX_PANELS) break;
            out.push_back(p);
        }
    }
    return out;
}

template <PanelType P>
bool Layout<P>::contains(const P& p) const {
    auto ps = panels();
    return std::find(ps.begin(), ps.end(), p) != ps.end();
}

template <PanelType P>
bool Layout<P>::same_group(const P& a, const P& b) const {
    auto pa = place(a);
    if (!pa) return false;
    auto pb = place(b);
    return pb && *pa == *pb;
}

template <PanelType P>
bool Layout<P>::in_floating(const P& p) const {
    return std::any_of(floating.begin(), floating.end(), [&](const auto& w) { return window_contains(w, p); });
}

template <PanelType P>
Result<const Column<P>*> Layout<P>::column_of(const P& p) const {
    auto at = place(p);
    if (!at) return std::unexpected(LayoutError::MissingPanel);
    const auto* c = column(*at);
    if (c == nullptr) return std::unexpected(LayoutError::UnsupportedPlacement);
    return c;
}

template <PanelType P>
Result<std::vector<P>> Layout<P>::closed_by(const Action<P>& a) const {
    if (const auto* c = std::get_if<action::Close<P>>(&a)) return std::vector<P>{c->panel};
    if (const auto* c = std::get_if<action::CloseGroup<P>>(&a)) return members(c->panel, UnitKind::Group);
    if (const auto* c = std::get_if<action::CloseWindow<P>>(&a)) return members(c->panel, UnitKind::Window);
    if (const auto* c = std::get_if<action::CloseOthers<P>>(&a)) {
        auto m = members(c->panel, UnitKind::Group);
        if (!m) return m;
        std::erase(*m, c->panel);
        return m;
    }
    return std::vector<P>{};
}

template <PanelType P>
Result<Location<P>> Layout<P>::location(const P& p) const {
    if (auto ok = validate(); !ok) return std::unexpected(ok.error());
    auto at = place(p);
    if (!at) return std::unexpected(LayoutError::MissingPanel);
    if (std::holds_alternative<place::Tree>(*at)) {
        auto loc = node_location(*root, p);
        if (!loc) return std::unexpected(LayoutError::MissingPanel);
        return *loc;
    }
    if (const auto* f = std::get_if<place::Floating>(&*at)) {
        if (f->window >= floating.size()) return std::unexpected(LayoutError::MissingPanel);
        auto loc = node_location(floating[f->window].root, p);
        if (!loc) return std::unexpected(LayoutError::MissingPanel);
        loc->floating = floating[f->window].rect;
        return *loc;
    }
    const auto& e = std::get<place::Edge>(*at);
    const Node<P>* n = path_node(*root, e.path);
    const auto* d = n ? n->dock() : nullptr;
    const Column<P>* col = column(*at);
    const Group<P>* grp = group(*at);
    if (d == nullptr || col == nullptr || grp == nullptr || grp->panels.empty())
        return std::unexpected(LayoutError::MissingPanel);
    Location<P> loc;
    loc.group = GroupLocation{grp->minimized, grp->height, grp->flyout_width, grp->flyout_offset,
                              ColumnLocation{d->side, col->width, col->iconic, col->iconic_width}};
    auto first_of = [](const Group<P>& g) -> std::optional<P> {
        if (g.panels.empty()) return std::nullopt;
        return g.panels.front();
    };
    const bool others = std::any_of(grp->panels.begin(), grp->panels.end(), [&](const P& q) { return !(q == p); });
    if (others) {
        auto tab = detail::tab_location(grp->panels, p);
        loc.anchor = tab.anchor;
        loc.placement = tab.placement;
        return loc;
    }
    if (e.group + 1 < col->groups.size()) {
        if (auto q = first_of(col->groups[e.group + 1])) {
            loc.anchor = q;
            loc.placement = placement::Group{false, std::nullopt};
            return loc;
        }
    }
    if (e.group > 0) {
        if (auto q = first_of(col->groups[e.group - 1])) {
            loc.anchor = q;
            loc.placement = placement::Group{true, std::nullopt};
            return loc;
        }
    }
    if (col->groups.size() == 1 && e.column + 1 < d->columns.size() && !d->columns[e.column + 1].groups.empty()) {
        if (auto q = first_of(d->columns[e.column + 1].groups.front())) {
            loc.anchor = q;
            loc.placement = placement::Column{false};
            return loc;
        }
    }
    if (e.column > 0 && !d->columns[e.column - 1].groups.empty()) {
        if (auto q = first_of(d->columns[e.column - 1].groups.front())) {
            loc.anchor = q;
            loc.placement = placement::Column{true};
            return loc;
        }
    }
    loc.placement = placement::Tab<P>{};
    return loc;
}

template <PanelType P>
std::vector<P> Layout<P>::move_targets(const P& p, const PermissionFn& perms) const {
    auto mine = place(p);
    std::vector<P> out;
    for (const auto& q : panels()) {
        if (q == p || !perms(q).takes_tabs) continue;
        if (mine && place(q) == mine) continue;
        out.push_back(q);
    }
    return out;
}

}  // namespace ostrel::ui::docking
