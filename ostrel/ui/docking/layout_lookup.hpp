#pragma once
// Where panels sit in a layout and what surrounds them: places, units, docks, edge paths
// and the arrangement of a layout without its sizes. Included by layout.hpp.

#include <algorithm>
#include <unordered_set>

namespace ostrel::ui::docking {

template <PanelType P>
const Node<P>* Layout<P>::tree_of(const Place& at) const {
    if (const auto* f = std::get_if<place::Floating>(&at)) {
        if (f->window >= floating.size()) return nullptr;
        return &floating[f->window].root;
    }
    return root ? &*root : nullptr;
}

template <PanelType P>
Node<P>* Layout<P>::tree_of(const Place& at) {
    return const_cast<Node<P>*>(std::as_const(*this).tree_of(at));
}

namespace detail {
template <class P>
const NodePath& place_path(const Place& at) {
    return std::visit([](const auto& x) -> const NodePath& { return x.path; }, at);
}

// Calls visit(panel, place) for every panel of every leaf, floating windows first.
template <class P, class F>
void each_placed(const Layout<P>& l, F&& visit) {
    for (std::size_t w = 0; w < l.floating.size() && w < MAX_WINDOWS; ++w) {
        for (const auto& leaf : leaves(l.floating[w].root)) {
            if (leaf.node->dock()) continue;
            std::vector<P> ps;
            leaf_panels(*leaf.node, ps, static_cast<std::size_t>(-1));
            for (const auto& p : ps)
                if (!visit(p, Place{place::Floating{w, leaf.path}})) return;
        }
    }
    if (!l.root) return;
    for (const auto& leaf : leaves(*l.root)) {
        if (const auto* d = leaf.node->dock()) {
            for (std::size_t c = 0; c < d->columns.size(); ++c)
                for (std::size_t g = 0; g < d->columns[c].groups.size(); ++g)
                    for (const auto& p : d->columns[c].groups[g].panels)
                        if (!visit(p, Place{place::Edge{leaf.path, c, g}})) return;
            continue;
        }
        std::vector<P> ps;
        leaf_panels(*leaf.node, ps, static_cast<std::size_t>(-1));
        for (const auto& p : ps)
            if (!visit(p, Place{place::Tree{leaf.path}})) return;
    }
}
}  // namespace detail

template <PanelType P>
std::optional<Place> Layout<P>::place(const P& p) const {
    std::optional<Place> found;
    detail::each_placed(*this, [&](const P& q, Place at) {
        if (!(q == p)) return true;
        found = std::move(at);
        return false;
    });
    return found;
}

template <PanelType P>
std::unordered_map<P, Place> Layout<P>::places() const {
    std::unordered_map<P, Place> out;
    detail::each_placed(*this, [&](const P& q, Place at) {
        out.try_emplace(q, std::move(at));
        return true;
    });
    return out;
}

template <PanelType P>
std::optional<std::size_t> Layout<P>::index_in(const Place& at, const P& p) const {
    auto index = [&](const auto& seq, auto panel_of) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < seq.size(); ++i)
            if (panel_of(seq[i]) == p) return i;
        return std::nullopt;
    };
    if (std::holds_alternative<place::Edge>(at)) {
        const auto* g = group(at);
        if (g == nullptr) return std::nullopt;
        return index(g->panels, [](const P& q) { return q; });
    }
    const Node<P>* tree = tree_of(at);
    if (tree == nullptr) return std::nullopt;
    const Node<P>* n = path_node(*tree, detail::place_path<P>(at));
    if (n == nullptr) return std::nullopt;
    if (const auto* t = n->tabs()) return index(t->panels, [](const P& q) { return q; });
    if (const auto* s = n->stack()) return index(s->entries, [](const StackEntry<P>& e) { return e.panel; });
    return std::nullopt;
}

template <PanelType P>
const Column<P>* Layout<P>::column(const Place& at) const {
    const auto* e = std::get_if<place::Edge>(&at);
    if (e == nullptr || !root) return nullptr;
    const Node<P>* n = path_node(*root, e->path);
    const auto* d = n ? n->dock() : nullptr;
    if (d == nullptr || e->column >= d->columns.size()) return nullptr;
    return &d->columns[e->column];
}

template <PanelType P>
Column<P>* Layout<P>::column_mut(const Place& at) {
    return const_cast<Column<P>*>(std::as_const(*this).column(at));
}

template <PanelType P>
const Group<P>* Layout<P>::group(const Place& at) const {
    const auto* c = column(at);
    if (c == nullptr) return nullptr;
    const auto& e = std::get<place::Edge>(at);
    if (e.group >= c->groups.size()) return nullptr;
    return &c->groups[e.group];
}

template <PanelType P>
Group<P>* Layout<P>::group_mut(const Place& at) {
    return const_cast<Group<P>*>(std::as_const(*this).group(at));
}

template <PanelType P>
Result<std::vector<P>> Layout<P>::members(const P& p, UnitKind kind) const {
    auto at = place(p);
    if (!at) return std::unexpected(LayoutError::MissingPanel);
    switch (kind) {
    case UnitKind::Group: {
        if (std::holds_alternative<place::Edge>(*at)) {
            const auto* g = group(*at);
            if (g == nullptr) return std::unexpected(LayoutError::MissingPanel);
            return g->panels;
        }
        const Node<P>* tree = tree_of(*at);
        const Node<P>* n = tree ? path_node(*tree, detail::place_path<P>(*at)) : nullptr;
        if (n == nullptr) return std::unexpected(LayoutError::MissingPanel);
        if (const auto* t = n->tabs()) return t->panels;
        if (n->stack()) return std::vector<P>{p};
        return std::unexpected(LayoutError::MissingPanel);
    }
    case UnitKind::Column: {
        if (!std::holds_alternative<place::Edge>(*at)) return std::unexpected(LayoutError::UnsupportedPlacement);
        const auto* c = column(*at);
        if (c == nullptr) return std::unexpected(LayoutError::MissingPanel);
        std::vector<P> out;
        for (const auto& g : c->groups) out.insert(out.end(), g.panels.begin(), g.panels.end());
        return out;
    }
    case UnitKind::Window: {
        const auto* f = std::get_if<place::Floating>(&*at);
        if (f == nullptr) return std::unexpected(LayoutError::UnsupportedPlacement);
        if (f->window >= floating.size()) return std::unexpected(LayoutError::MissingPanel);
        return tree_panels(floating[f->window].root);
    }
    }
    return std::unexpected(LayoutError::MissingPanel);
}

template <PanelType P>
std::optional<NodePath> Layout<P>::dock_path(Side side) const {
    if (!root) return std::nullopt;
    for (const auto& leaf : leaves(*root)) {
        const auto* d = leaf.node->dock();
        if (d != nullptr && d->side == side) return leaf.path;
    }
    return std::nullopt;
}

template <PanelType P>
NodePath Layout<P>::edge_path(Zone zone, const PanelTest& edge) const {
    NodePath path;
    if (!root || root->split() == nullptr) return path;
    auto has_edge = [&](const Node<P>& n) {
        auto ps = tree_panels(n);
        return std::any_of(ps.begin(), ps.end(), [&](const P& q) { return edge(q); });
    };
    const Node<P>* n = &*root;
    while (path.size() <= MAX_EDGE_STEPS) {
        const auto* s = n->split();
        if (s == nullptr || !s->first || !s->second) break;
        int step = -1;
        if (s->axis == SplitAxis::Vertical) {
            const bool a = has_edge(*s->first);
            const bool b = has_edge(*s->second);
            if (zone == Zone::Top && a && !b) step = 0;
            if (zone == Zone::Bottom && !a && b) step = 1;
        } else if (s->first->dock()) {
            step = 1;
        } else if (s->second->dock()) {
            step = 0;
        } else {
            const bool a = has_edge(*s->first);
            const bool b = has_edge(*s->second);
            if (a != b) step = a ? 0 : 1;
        }
        if (step < 0) break;
        path.push_back(static_cast<std::uint8_t>(step));
        n = step == 0 ? s->first.get() : s->second.get();
        if (n->split() == nullptr) break;
    }
    return path;
}

template <PanelType P>
bool Layout<P>::edge_narrows(Zone zone, const PanelTest& edge) const {
    return edge_path(zone, edge) != edge_path(zone, [](const P&) { return false; });
}

template <PanelType P>
std::optional<P> Layout<P>::edge_anchor(bool wanted, const PanelTest& edge, const PanelTest& skip) const {
    std::vector<P> candidates;
    for (const auto& p : panels()) {
        if (skip(p)) continue;
        auto at = place(p);
        if (!at || std::holds_alternative<place::Floating>(*at)) continue;
        candidates.push_back(p);
    }
    for (const auto& p : candidates)
        if (edge(p) == wanted) return p;
    if (candidates.empty()) return std::nullopt;
    return candidates.front();
}

namespace detail {
template <class P>
Node<P> shape_of(const Node<P>& n, std::size_t depth);

template <class P>
void gather_run(const Node<P>& n, SplitAxis axis, std::vector<const Node<P>*>& out, std::size_t depth) {
    const auto* s = n.split();
    if (s != nullptr && s->axis == axis && depth < MAX_WALK && s->first && s->second) {
        gather_run(*s->first, axis, out, depth + 1);
        gather_run(*s->second, axis, out, depth + 1);
    } else {
        out.push_back(&n);
    }
}

template <class P>
Node<P> shape_of(const Node<P>& n, std::size_t depth) {
    if (const auto* st = n.stack()) {
        node::Stack<P> out;
        for (const auto& e : st->entries) out.entries.push_back({e.panel, e.open, std::nullopt});
        return Node<P>(std::move(out));
    }
    if (const auto* d = n.dock()) {
        node::Dock<P> out{d->side, {}};
        for (const auto& c : d->columns) {
            Column<P> col{{}, 0.0F, c.iconic, std::nullopt};
            for (auto g : c.groups) {
                g.height.reset();
                col.groups.push_back(std::move(g));
            }
            out.columns.push_back(std::move(col));
        }
        return Node<P>(std::move(out));
    }
    const auto* s = n.split();
    if (s == nullptr || !s->first || !s->second) return n;
    std::vector<const Node<P>*> run;
    gather_run(n, s->axis, run, depth);
    Node<P> chain = shape_of(*run.back(), depth + 1);
    for (std::size_t i = run.size() - 1; i-- > 0;)
        chain = make_split(s->axis, SplitSize::ratio(0.5F), shape_of(*run[i], depth + 1), std::move(chain));
    return chain;
}
}  // namespace detail

template <PanelType P>
Layout<P> Layout<P>::shape() const {
    Layout out;
    if (root) out.root = detail::shape_of(*root, 0);
    for (const auto& w : floating)
        out.floating.push_back(Floating<P>{w.id, detail::shape_of(w.root, 0), Rect{}, {}, {}, {}, w.minimized});
    return out;
}

template <PanelType P>
bool Layout<P>::same_arrangement(const Layout& other) const {
    const Layout a = shape();
    const Layout b = other.shape();
    if (a.root != b.root || a.floating.size() != b.floating.size()) return false;
    for (std::size_t i = 0; i < a.floating.size(); ++i)
        if (a.floating[i].id != b.floating[i].id || !(a.floating[i] == b.floating[i])) return false;
    return true;
}

template <PanelType P>
Result<Placement<P>> placement_for_zone(const Layout<P>& layout, const P& anchor, Zone zone, bool mirror) {
    auto at = layout.place(anchor);
    if (!at) return std::unexpected(LayoutError::MissingTarget);
    const auto* e = std::get_if<place::Edge>(&*at);
    if (e == nullptr) return Placement<P>{placement::Split{zone}};
    switch (zone) {
    case Zone::Top: return Placement<P>{placement::Group{false, std::nullopt}};
    case Zone::Bottom: return Placement<P>{placement::Group{true, std::nullopt}};
    case Zone::Center: return Placement<P>{placement::Split{Zone::Center}};
    default: break;
    }
    const Node<P>* n = layout.root ? path_node(*layout.root, e->path) : nullptr;
    const auto* d = n ? n->dock() : nullptr;
    if (d == nullptr) return std::unexpected(LayoutError::MissingTarget);
    const bool after = mirror ^ (d->side == Side::End) ^ (zone == Zone::Right);
    return Placement<P>{placement::Column{after}};
}

}  // namespace ostrel::ui::docking
