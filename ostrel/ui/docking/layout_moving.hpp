#pragma once
// Cutting whole units (a group, an edge-dock column, a floating window) out of a layout
// and putting them in at a target. These run only inside a transaction on a working
// copy: a failed insertion drops the unit. Included by layout.hpp.

namespace ostrel::ui::docking {

template <PanelType P>
std::optional<Node<P>> Layout<P>::take_node_in(bool in_window, std::size_t window, const NodePath& path) {
    Node<P>* tree = nullptr;
    if (in_window) {
        if (window >= floating.size()) return std::nullopt;
        if (path.empty()) {
            Node<P> out = std::move(floating[window].root);
            floating.erase(floating.begin() + static_cast<std::ptrdiff_t>(window));
            return out;
        }
        tree = &floating[window].root;
    } else {
        if (!root) return std::nullopt;
        if (path.empty()) {
            Node<P> out = std::move(*root);
            root.reset();
            return out;
        }
        tree = &*root;
    }
    NodePath parent_path(path.begin(), path.end() - 1);
    Node<P>* parent = path_node(*tree, parent_path);
    auto* s = parent ? parent->split() : nullptr;
    if (s == nullptr || !s->first || !s->second) return std::nullopt;
    std::unique_ptr<Node<P>> taken = std::move(path.back() == 0 ? s->first : s->second);
    std::unique_ptr<Node<P>> kept = std::move(path.back() == 0 ? s->second : s->first);
    *parent = std::move(*kept);
    return std::move(*taken);
}

template <PanelType P>
Result<Moving<P>> Layout<P>::take_unit(const P& p, UnitKind kind) {
    auto at = place(p);
    if (kind == UnitKind::Group) {
        if (!at) return std::unexpected(LayoutError::MissingPanel);
        if (const auto* e = std::get_if<place::Edge>(&*at)) {
            if (group(*at) == nullptr) return std::unexpected(LayoutError::MissingPanel);
            Column<P>* col = column_mut(*at);
            Group<P> g = std::move(col->groups[e->group]);
            const float width = col->width;
            col->groups.erase(col->groups.begin() + static_cast<std::ptrdiff_t>(e->group));
            if (col->groups.empty()) {
                auto* d = path_node(*root, e->path)->dock();
                d->columns.erase(d->columns.begin() + static_cast<std::ptrdiff_t>(e->column));
                if (d->columns.empty()) take_node_in(false, 0, e->path);
            }
            auto unit = Moving<P>::group(std::move(g));
            unit.width = width;
            return unit;
        }
        const auto* f = std::get_if<place::Floating>(&*at);
        const NodePath& path = detail::place_path<P>(*at);
        Node<P>* tree = tree_of(*at);
        Node<P>* n = tree ? path_node(*tree, path) : nullptr;
        if (n == nullptr) return std::unexpected(LayoutError::MissingPanel);
        Floating<P>* window = f ? &floating[f->window] : nullptr;
        std::optional<float> window_width;
        if (window) window_width = window->rect[2];
        auto stack_group = [](const StackEntry<P>& e) {
            Group<P> g{{e.panel}, 0, !e.open, e.height, std::nullopt, std::nullopt};
            return g;
        };
        if (auto* st = n->stack(); st && st->entries.size() > 1) {
            auto it = std::find_if(st->entries.begin(), st->entries.end(), [&](const auto& e) { return e.panel == p; });
            if (it == st->entries.end()) return std::unexpected(LayoutError::MissingPanel);
            auto unit = Moving<P>::group(stack_group(*it));
            st->entries.erase(it);
            unit.width = window_width;
            if (window && path.empty()) unit.minimized = window->minimized;
            return unit;
        }
        if (n->stack() == nullptr && n->tabs() == nullptr) return std::unexpected(LayoutError::MissingPanel);
        std::optional<Floating<P>> whole;
        if (window && path.empty()) whole = *window;
        auto taken = take_node_in(f != nullptr, f ? f->window : 0, path);
        if (!taken) return std::unexpected(LayoutError::MissingPanel);
        Moving<P> unit;
        if (const auto* st = taken->stack()) {
            unit = Moving<P>::group(stack_group(st->entries.front()));
        } else {
            const auto* t = taken->tabs();
            unit = Moving<P>::group(Group<P>::of(t->panels, t->active));
        }
        unit.width = window_width;
        if (whole) {
            unit.window = whole->id;
            unit.rect = whole->rect;
            unit.native = whole->native;
            unit.minimized = whole->minimized;
        }
        return unit;
    }
    if (kind == UnitKind::Column) {
        if (!at || !std::holds_alternative<place::Edge>(*at)) return std::unexpected(LayoutError::UnsupportedPlacement);
        const auto& e = std::get<place::Edge>(*at);
        if (column(*at) == nullptr) return std::unexpected(LayoutError::MissingPanel);
        auto* d = path_node(*root, e.path)->dock();
        Column<P> col = std::move(d->columns[e.column]);
        d->columns.erase(d->columns.begin() + static_cast<std::ptrdiff_t>(e.column));
        if (d->columns.empty()) take_node_in(false, 0, e.path);
        Moving<P> unit;
        unit.groups = std::move(col.groups);
        unit.width = col.width;
        unit.iconic_width = col.iconic_width;
        unit.iconic = col.iconic;
        return unit;
    }
    if (!at || !std::holds_alternative<place::Floating>(*at)) return std::unexpected(LayoutError::UnsupportedPlacement);
    const auto& f = std::get<place::Floating>(*at);
    if (f.window >= floating.size()) return std::unexpected(LayoutError::MissingPanel);
    Floating<P> w = std::move(floating[f.window]);
    floating.erase(floating.begin() + static_cast<std::ptrdiff_t>(f.window));
    Moving<P> unit;
    unit.window = w.id;
    unit.groups = tree_groups(w.root);
    unit.width = w.rect[2];
    unit.rect = w.rect;
    unit.native = w.native;
    unit.minimized = w.minimized;
    unit.tree = std::move(w.root);
    return unit;
}

template <PanelType P>
Result<void> Layout<P>::merge(const Place& at, std::optional<std::size_t> position, Moving<P> unit) {
    std::size_t hint = 0;
    if (!unit.groups.empty() && !unit.groups.front().panels.empty())
        hint = std::min(unit.groups.front().active, unit.groups.front().panels.size() - 1);
    std::vector<P> added;
    for (const auto& g : unit.groups) added.insert(added.end(), g.panels.begin(), g.panels.end());
    if (std::holds_alternative<place::Edge>(at)) {
        Group<P>* g = group_mut(at);
        if (g == nullptr) return std::unexpected(LayoutError::MissingTarget);
        splice(g->panels, g->active, position.value_or(g->panels.size()), added, hint);
        return {};
    }
    Node<P>* tree = tree_of(at);
    Node<P>* n = tree ? path_node(*tree, detail::place_path<P>(at)) : nullptr;
    if (n == nullptr) return std::unexpected(LayoutError::MissingTarget);
    if (auto* t = n->tabs()) {
        splice(t->panels, t->active, position.value_or(t->panels.size()), added, hint);
        return {};
    }
    if (auto* s = n->stack()) {
        std::size_t i = std::min(position.value_or(s->entries.size()), s->entries.size());
        for (const auto& p : added)
            s->entries.insert(s->entries.begin() + static_cast<std::ptrdiff_t>(i++), StackEntry<P>{p, true, std::nullopt});
        return {};
    }
    return std::unexpected(LayoutError::MissingTarget);
}

template <PanelType P>
Result<void> Layout<P>::insert_moving(Moving<P> unit, const Target<P>& to, const PanelTest& pinned) {
    if (unit.groups.empty()) return std::unexpected(LayoutError::MissingPanel);
    for (const auto& g : unit.groups)
        if (g.panels.empty()) return std::unexpected(LayoutError::MissingPanel);
    if (const auto* at = std::get_if<target::At<P>>(&to)) return insert_at(std::move(unit), *at, pinned);
    if (const auto* d = std::get_if<target::NewDock>(&to)) return insert_new_dock(std::move(unit), d->side);
    return insert_float(std::move(unit), std::get<target::Float>(to).rect);
}

template <PanelType P>
Result<void> Layout<P>::insert_at(Moving<P> unit, const target::At<P>& to, const PanelTest& pinned) {
    auto at = place(to.anchor);
    if (!at) return std::unexpected(LayoutError::MissingTarget);
    const bool in_edge = std::holds_alternative<place::Edge>(*at);
    const bool in_window = std::holds_alternative<place::Floating>(*at);
    const NodePath& path = detail::place_path<P>(*at);
    auto new_node = [&]() -> Node<P> {
        if (unit.tree) return std::move(*unit.tree);
        return flatten(unit.groups);
    };
    if (const auto* t = std::get_if<placement::Tab<P>>(&to.placement)) {
        std::optional<std::size_t> position;
        if (t->before) {
            if (place(*t->before) != at) return std::unexpected(LayoutError::MissingTarget);
            position = index_in(*at, *t->before);
        }
        return merge(*at, position, std::move(unit));
    }
    if (const auto* s = std::get_if<placement::Split>(&to.placement)) {
        if (s->zone == Zone::Center) {
            auto i = index_in(*at, to.anchor);
            return merge(*at, i ? std::optional<std::size_t>(*i + 1) : std::nullopt, std::move(unit));
        }
        if (in_edge) return std::unexpected(LayoutError::UnsupportedPlacement);
        Node<P>* tree = tree_of(*at);
        if (tree == nullptr || !split_frame(*tree, path, new_node(), s->zone))
            return std::unexpected(LayoutError::MissingTarget);
        return {};
    }
    if (const auto* s = std::get_if<placement::SplitSized>(&to.placement)) {
        if (in_edge) return std::unexpected(LayoutError::UnsupportedPlacement);
        Node<P>* tree = tree_of(*at);
        if (tree == nullptr || !split_frame_sized(*tree, path, new_node(), s->zone, s->size, s->outer))
            return std::unexpected(LayoutError::UnsupportedPlacement);
        return {};
    }
    if (const auto* g = std::get_if<placement::Group>(&to.placement)) {
        if (in_window) {
            target::At<P> split{to.anchor, placement::Split{g->below ? Zone::Bottom : Zone::Top}};
            return insert_at(std::move(unit), split, pinned);
        }
        if (g->height) {
            if (!nonneg_amount(*g->height)) return std::unexpected(LayoutError::BadGeometry);
            for (auto& each : unit.groups) each.height = g->height;
        }
        if (!in_edge) return std::unexpected(LayoutError::UnsupportedPlacement);
        Column<P>* col = column_mut(*at);
        if (col == nullptr) return std::unexpected(LayoutError::MissingTarget);
        const std::size_t index = std::get<place::Edge>(*at).group + (g->below ? 1 : 0);
        const std::size_t i = std::min(index, col->groups.size());
        col->groups.insert(col->groups.begin() + static_cast<std::ptrdiff_t>(i),
                           std::make_move_iterator(unit.groups.begin()), std::make_move_iterator(unit.groups.end()));
        return {};
    }
    if (const auto* c = std::get_if<placement::Column>(&to.placement)) {
        if (!in_edge) return std::unexpected(LayoutError::UnsupportedPlacement);
        const auto& e = std::get<place::Edge>(*at);
        Node<P>* n = root ? path_node(*root, e.path) : nullptr;
        auto* d = n ? n->dock() : nullptr;
        if (d == nullptr) return std::unexpected(LayoutError::MissingTarget);
        float width = 240.0F;
        if (unit.width) {
            width = *unit.width;
        } else if (e.column < d->columns.size()) {
            width = d->columns[e.column].width;
        }
        Column<P> col{std::move(unit.groups), width, unit.iconic, unit.iconic_width};
        const std::size_t i = std::min(e.column + (c->after ? 1 : 0), d->columns.size());
        d->columns.insert(d->columns.begin() + static_cast<std::ptrdiff_t>(i), std::move(col));
        return {};
    }
    const Zone zone = std::get<placement::Edge>(to.placement).zone;
    if (zone == Zone::Center || in_window) return std::unexpected(LayoutError::UnsupportedPlacement);
    const bool anchor_pinned = pinned(to.anchor);
    const NodePath edge = anchor_pinned ? edge_path(zone, pinned) : edge_path(zone, [](const P&) { return false; });
    Node<P>* n = root ? path_node(*root, edge) : nullptr;
    if (n == nullptr) return std::unexpected(LayoutError::MissingTarget);
    if (n->dock()) return std::unexpected(LayoutError::UnsupportedPlacement);
    Node<P> added = flatten(unit.groups);
    Node<P> old = std::move(*n);
    const SplitAxis axis = zone_axis(zone);
    if (zone_goes_first(zone)) {
        *n = make_split(axis, SplitSize::ratio(0.25F), std::move(added), std::move(old));
    } else {
        *n = make_split(axis, SplitSize::ratio(0.75F), std::move(old), std::move(added));
    }
    return {};
}

template <PanelType P>
Result<void> Layout<P>::insert_new_dock(Moving<P> unit, Side side) {
    auto path = dock_path(side);
    Column<P> col{std::move(unit.groups), unit.width.value_or(240.0F), unit.iconic, unit.iconic_width};
    if (!path) {
        const float width = col.width;
        Node<P> dock(node::Dock<P>{side, {}});
        dock.dock()->columns.push_back(std::move(col));
        if (!root) {
            root.emplace(std::move(dock));
        } else if (side == Side::Start) {
            root = make_split(SplitAxis::Horizontal, SplitSize::fixed_first(width), std::move(dock), std::move(*root));
        } else {
            root = make_split(SplitAxis::Horizontal, SplitSize::fixed_second(width), std::move(*root), std::move(dock));
        }
        return {};
    }
    Node<P>* n = path_node(*root, *path);
    auto* d = n ? n->dock() : nullptr;
    if (d == nullptr) return std::unexpected(LayoutError::MissingTarget);
    if (!d->columns.empty()) return std::unexpected(LayoutError::UnsupportedPlacement);
    d->columns.push_back(std::move(col));
    return {};
}

template <PanelType P>
Result<void> Layout<P>::insert_float(Moving<P> unit, const std::optional<Rect>& given) {
    Rect rect{48.0F, 48.0F, unit.width.value_or(260.0F), 320.0F};
    std::optional<Rect> native;
    if (given) {
        rect = *given;
    } else {
        if (unit.rect) rect = *unit.rect;
        native = unit.native;
    }
    if (!valid_rect(rect)) return std::unexpected(LayoutError::BadGeometry);
    std::optional<Node<P>> tree;
    if (unit.tree) {
        tree = std::move(unit.tree);
    } else {
        tree = stack_tree(std::move(unit.groups));
    }
    if (!tree) return std::unexpected(LayoutError::MissingPanel);
    const std::uint64_t fresh = fresh_window_id();
    floating.push_back(Floating<P>{unit.window.value_or(fresh), std::move(*tree), rect, native, {}, {}, unit.minimized});
    return {};
}

}  // namespace ostrel::ui::docking
