#pragma once
// Edits and searches of one tree that the layout operations share: taking a panel out,
// putting one into the leaf of an anchor, activating a panel, and finding the record
// from which a panel can later be put back where it sat.

#include <algorithm>
#include <optional>
#include <vector>

#include "ostrel/ui/docking/tree.hpp"

namespace ostrel::ui::docking {

template <class P>
std::optional<P> first_panel(const Node<P>& n) {
    for (const auto& leaf : leaves(n)) {
        if (const auto* t = leaf.node->tabs()) {
            if (!t->panels.empty()) return t->panels.front();
        } else if (const auto* s = leaf.node->stack()) {
            if (!s->entries.empty()) return s->entries.front().panel;
        } else if (const auto* d = leaf.node->dock()) {
            for (const auto& c : d->columns)
                for (const auto& g : c.groups)
                    if (!g.panels.empty()) return g.panels.front();
        }
    }
    return std::nullopt;
}

template <class P>
void node_members(const Node<P>& n, std::vector<P>& out) {
    for (const auto& leaf : leaves(n)) leaf_panels(*leaf.node, out, static_cast<std::size_t>(-1));
}

template <class P>
bool leaf_holds(const Node<P>& n, const P& p) {
    if (const auto* t = n.tabs()) return std::find(t->panels.begin(), t->panels.end(), p) != t->panels.end();
    if (const auto* s = n.stack())
        return std::any_of(s->entries.begin(), s->entries.end(), [&](const auto& e) { return e.panel == p; });
    return false;
}

// The path of the first tab set or stack that holds the panel; docks are not searched.
template <class P>
std::optional<NodePath> leaf_path_of(const Node<P>& root, const P& p) {
    for (auto& leaf : leaves(root))
        if (leaf_holds(*leaf.node, p)) return std::move(leaf.path);
    return std::nullopt;
}

template <class P>
StackEntry<P>* stack_entry_mut(Node<P>& root, const P& p) {
    for (const auto& leaf : leaves(root)) {
        if (leaf.node->stack() == nullptr) continue;
        auto* s = path_node(root, leaf.path)->stack();
        for (auto& e : s->entries)
            if (e.panel == p) return &e;
    }
    return nullptr;
}

template <class P>
bool activate(Node<P>& root, const P& p) {
    auto path = leaf_path_of(root, p);
    if (!path) return false;
    Node<P>& leaf = *path_node(root, *path);
    if (auto* t = leaf.tabs()) {
        t->active = static_cast<std::size_t>(std::find(t->panels.begin(), t->panels.end(), p) - t->panels.begin());
    } else if (auto* s = leaf.stack()) {
        for (auto& e : s->entries)
            if (e.panel == p) e.open = true;
    }
    return true;
}

// Removes one tab and keeps the shown tab shown; when the shown tab goes, its neighbour
// after it (or the new last tab) takes its place.
template <class P>
bool remove_tab(std::vector<P>& panels, std::size_t& active, const P& p) {
    auto it = std::find(panels.begin(), panels.end(), p);
    if (it == panels.end()) return false;
    const auto removed = static_cast<std::size_t>(it - panels.begin());
    const bool was_active = active == removed || active >= panels.size();
    panels.erase(it);
    if (was_active) {
        active = panels.empty() ? 0 : std::min(removed, panels.size() - 1);
    } else if (removed < active) {
        --active;
    }
    return true;
}

namespace detail {
template <class P>
std::optional<Node<P>> remove_from(Node<P> n, const P& p, std::optional<StackEntry<P>>& out,
                                   std::size_t depth) {
    if (depth > MAX_WALK) return n;
    if (auto* t = n.tabs()) {
        if (remove_tab(t->panels, t->active, p)) out = StackEntry<P>{p, true, std::nullopt};
        if (t->panels.empty()) return std::nullopt;
        return n;
    }
    if (auto* s = n.stack()) {
        auto it = std::find_if(s->entries.begin(), s->entries.end(), [&](const auto& e) { return e.panel == p; });
        if (it != s->entries.end()) {
            out = *it;
            s->entries.erase(it);
        }
        if (s->entries.empty()) return std::nullopt;
        return n;
    }
    if (auto* d = n.dock()) {
        if (d->columns.empty()) return n;
        bool found = false;
        for (auto& c : d->columns) {
            for (auto& g : c.groups) found = remove_tab(g.panels, g.active, p) || found;
            std::erase_if(c.groups, [](const auto& g) { return g.panels.empty(); });
        }
        std::erase_if(d->columns, [](const auto& c) { return c.groups.empty(); });
        if (found) out = StackEntry<P>{p, true, std::nullopt};
        if (d->columns.empty()) return std::nullopt;
        return n;
    }
    auto* s = n.split();
    std::optional<Node<P>> first;
    std::optional<Node<P>> second;
    if (s->first) first = remove_from(std::move(*s->first), p, out, depth + 1);
    if (s->second) second = remove_from(std::move(*s->second), p, out, depth + 1);
    if (first && second) {
        *s->first = std::move(*first);
        *s->second = std::move(*second);
        return n;
    }
    if (first) return std::move(*first);
    return second;
}
}  // namespace detail

template <class P>
std::optional<Node<P>> remove_node(Node<P> tree, const P& p, std::optional<StackEntry<P>>& out) {
    return detail::remove_from(std::move(tree), p, out, 0);
}

enum class InsertKind : std::uint8_t { Tab, Center };

template <class P>
bool insert_node(Node<P>& root, StackEntry<P> entry, const P& anchor, InsertKind kind,
                 const std::optional<P>& before) {
    auto path = leaf_path_of(root, anchor);
    if (!path) return false;
    Node<P>& leaf = *path_node(root, *path);
    auto position = [&](const auto& seq, auto panel_of) {
        auto index_of = [&](const P& q) {
            for (std::size_t i = 0; i < seq.size(); ++i)
                if (panel_of(seq[i]) == q) return i;
            return seq.size();
        };
        if (kind == InsertKind::Center) return std::min(index_of(anchor) + 1, seq.size());
        if (!before) return seq.size();
        return index_of(*before);
    };
    if (auto* t = leaf.tabs()) {
        const std::size_t at = position(t->panels, [](const P& q) { return q; });
        t->panels.insert(t->panels.begin() + static_cast<std::ptrdiff_t>(at), entry.panel);
        t->active = at;
    } else if (auto* s = leaf.stack()) {
        const std::size_t at = position(s->entries, [](const StackEntry<P>& e) { return e.panel; });
        s->entries.insert(s->entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    }
    return true;
}

namespace detail {
inline Zone split_zone(SplitAxis axis, bool second) {
    if (axis == SplitAxis::Horizontal) return second ? Zone::Right : Zone::Left;
    return second ? Zone::Bottom : Zone::Top;
}

template <class P>
Location<P> tab_location(const std::vector<P>& panels, const P& p) {
    Location<P> loc;
    for (const auto& q : panels) {
        if (!(q == p)) {
            loc.anchor = q;
            break;
        }
    }
    auto it = std::find(panels.begin(), panels.end(), p);
    placement::Tab<P> tab;
    if (it != panels.end() && it + 1 != panels.end()) tab.before = *(it + 1);
    loc.placement = tab;
    return loc;
}

template <class P>
std::optional<Location<P>> locate(const Node<P>& n, const P& p, std::size_t depth) {
    if (depth > MAX_WALK) return std::nullopt;
    if (const auto* t = n.tabs()) {
        if (std::find(t->panels.begin(), t->panels.end(), p) == t->panels.end()) return std::nullopt;
        return tab_location(t->panels, p);
    }
    if (const auto* s = n.stack()) {
        std::vector<P> panels;
        const StackEntry<P>* mine = nullptr;
        for (const auto& e : s->entries) {
            panels.push_back(e.panel);
            if (e.panel == p && mine == nullptr) mine = &e;
        }
        if (mine == nullptr) return std::nullopt;
        auto loc = tab_location(panels, p);
        loc.stack = std::pair{mine->open, mine->height};
        return loc;
    }
    const auto* s = n.split();
    if (s == nullptr) return std::nullopt;
    for (int side = 0; side < 2; ++side) {
        const auto& child = side == 0 ? s->first : s->second;
        const auto& other = side == 0 ? s->second : s->first;
        if (!child) continue;
        auto loc = locate(*child, p, depth + 1);
        if (!loc) continue;
        if (!loc->anchor && other) {
            loc->anchor = first_panel(*other);
            loc->placement = placement::Split{split_zone(s->axis, side == 1)};
            loc->size = s->size;
            loc->sibling.clear();
            node_members(*other, loc->sibling);
        }
        return loc;
    }
    return std::nullopt;
}
}  // namespace detail

template <class P>
std::optional<Location<P>> node_location(const Node<P>& n, const P& p) {
    return detail::locate(n, p, 0);
}

}  // namespace ostrel::ui::docking
