#pragma once
// Putting a closed or hidden panel back where it sat, from the location recorded when it
// left. When the old neighbours are gone the panel falls back to its floating rectangle,
// then to its edge dock, then to a new main tree. Included by layout.hpp.

#include <unordered_set>

namespace ostrel::ui::docking {

namespace detail {
template <class P>
bool restore_around(Node<P>& n, const P& p, const std::unordered_set<P>& siblings, Zone zone,
                    SplitSize size, std::size_t depth) {
    if (depth > MAX_WALK) return false;
    std::vector<P> members;
    node_members(n, members);
    const bool exact = members.size() == siblings.size() &&
                       std::all_of(members.begin(), members.end(), [&](const P& q) { return siblings.contains(q); });
    if (exact) {
        Node<P> old = std::move(n);
        Node<P> added = make_tabs<P>({p});
        if (zone_goes_first(zone)) {
            n = make_split(zone_axis(zone), size, std::move(added), std::move(old));
        } else {
            n = make_split(zone_axis(zone), size, std::move(old), std::move(added));
        }
        return true;
    }
    auto* s = n.split();
    if (s == nullptr) return false;
    if (s->first && restore_around(*s->first, p, siblings, zone, size, depth + 1)) return true;
    return s->second && restore_around(*s->second, p, siblings, zone, size, depth + 1);
}

template <class P>
bool restore_parent_size(Node<P>& n, const P& p, SplitSize size, std::size_t depth) {
    auto* s = n.split();
    if (s == nullptr || depth > MAX_WALK) return false;
    auto alone = [&](const std::unique_ptr<Node<P>>& c) {
        const auto* t = c ? c->tabs() : nullptr;
        return t != nullptr && t->panels.size() == 1 && t->panels.front() == p;
    };
    if (alone(s->first) || alone(s->second)) {
        s->size = size;
        return true;
    }
    if (s->first && restore_parent_size(*s->first, p, size, depth + 1)) return true;
    return s->second && restore_parent_size(*s->second, p, size, depth + 1);
}

template <class P>
void restore_stack_kind(Node<P>& root, const P& p) {
    for (const auto& leaf : leaves(root)) {
        const auto* t = leaf.node->tabs();
        if (t == nullptr || t->panels.size() != 1 || !(t->panels.front() == p)) continue;
        *path_node(root, leaf.path) = Node<P>(node::Stack<P>{{StackEntry<P>{p, true, std::nullopt}}});
    }
}

template <class P>
bool location_numbers_ok(const Location<P>& loc) {
    if (loc.size && !split_size_value(*loc.size)) return false;
    if (loc.stack && !opt_ok(loc.stack->second, nonneg_amount)) return false;
    if (const auto& g = loc.group) {
        if (!opt_ok(g->height, nonneg_amount) || !opt_ok(g->flyout_width, positive_amount) ||
            !opt_ok(g->flyout_offset, finite_bounded))
            return false;
        if (g->column && (!positive_amount(g->column->width) || !opt_ok(g->column->iconic_width, positive_amount)))
            return false;
    }
    return !loc.floating || valid_rect(*loc.floating);
}
}  // namespace detail

template <PanelType P>
Result<void> Layout<P>::restore(const P& p, const Location<P>& loc) {
    if (auto ok = validate(); !ok) return ok;
    if (contains(p)) return std::unexpected(LayoutError::DuplicatePanel);
    if (!detail::location_numbers_ok(loc)) return std::unexpected(LayoutError::BadGeometry);
    Layout copy = *this;
    if (auto ok = copy.restore_on_copy(p, loc); !ok) return ok;
    if (auto ok = copy.validate(); !ok) return ok;
    *this = std::move(copy);
    return {};
}

template <PanelType P>
Result<void> Layout<P>::restore_on_copy(const P& p, const Location<P>& loc) {
    const auto never = [](const P&) { return false; };
    Group<P> g = Group<P>::of({p});
    if (loc.group) {
        g.minimized = loc.group->minimized;
        g.height = loc.group->height;
        g.flyout_width = loc.group->flyout_width;
        g.flyout_offset = loc.group->flyout_offset;
    }
    Moving<P> unit = Moving<P>::group(std::move(g));
    const std::optional<ColumnLocation> col = loc.group ? loc.group->column : std::nullopt;
    if (col) {
        unit.width = col->width;
        unit.iconic = col->iconic;
        unit.iconic_width = col->iconic_width;
    }
    const bool anchor_floating = loc.anchor && in_floating(*loc.anchor);
    Result<void> done;
    if (!anchor_floating && loc.floating) {
        done = insert_moving(std::move(unit), target::Float{loc.floating}, never);
    } else if (loc.anchor && (std::holds_alternative<placement::Group>(loc.placement) ||
                              std::holds_alternative<placement::Column>(loc.placement))) {
        if (!place(*loc.anchor)) return std::unexpected(LayoutError::MissingTarget);
        done = insert_moving(std::move(unit), target::At<P>{*loc.anchor, loc.placement}, never);
    } else if (col && !loc.anchor) {
        auto path = dock_path(col->side);
        if (!path) {
            done = insert_moving(std::move(unit), target::NewDock{col->side}, never);
        } else {
            Node<P>* n = path_node(*root, *path);
            auto* d = n ? n->dock() : nullptr;
            if (d == nullptr) return std::unexpected(LayoutError::MissingTarget);
            d->columns.insert(d->columns.begin(), Column<P>{std::move(unit.groups), col->width, col->iconic, col->iconic_width});
        }
    } else if (loc.anchor) {
        done = restore_beside(p, loc);
    } else if (!root) {
        root.emplace(make_tabs<P>({p}));
    } else {
        return std::unexpected(LayoutError::MissingTarget);
    }
    if (!done) return done;
    if (loc.stack) {
        auto set_stack = [&](Node<P>& tree) {
            detail::restore_stack_kind(tree, p);
            if (auto* e = stack_entry_mut(tree, p)) {
                e->open = loc.stack->first;
                e->height = loc.stack->second;
            }
        };
        if (root) set_stack(*root);
        for (auto& w : floating) set_stack(w.root);
    }
    return {};
}

template <PanelType P>
Result<void> Layout<P>::restore_beside(const P& p, const Location<P>& loc) {
    const P& anchor = *loc.anchor;
    if (!place(anchor)) return std::unexpected(LayoutError::MissingTarget);
    const auto* split = std::get_if<placement::Split>(&loc.placement);
    if (split && split->zone != Zone::Center && !loc.sibling.empty()) {
        if (loc.sibling.size() > MAX_PANELS) return std::unexpected(LayoutError::TooLarge);
        std::unordered_set<P> siblings(loc.sibling.begin(), loc.sibling.end());
        if (siblings.size() != loc.sibling.size() || !siblings.contains(anchor))
            return std::unexpected(LayoutError::UnsupportedPlacement);
        const SplitSize size = loc.size.value_or(SplitSize::ratio(0.5F));
        if (root && detail::restore_around(*root, p, siblings, split->zone, size, 0)) return {};
        for (auto& w : floating)
            if (detail::restore_around(w.root, p, siblings, split->zone, size, 0)) return {};
    }
    Placement<P> where = loc.placement;
    if (auto* t = std::get_if<placement::Tab<P>>(&where); t && t->before && !same_group(*t->before, anchor))
        t->before.reset();
    if (auto ok = apply_inner(action::OpenAt<P>{p, anchor, std::move(where)}, [](const P&) { return false; }); !ok)
        return ok;
    if (loc.size) {
        if (root && detail::restore_parent_size(*root, p, *loc.size, 0)) return {};
        for (auto& w : floating)
            if (detail::restore_parent_size(w.root, p, *loc.size, 0)) return {};
    }
    return {};
}

}  // namespace ostrel::ui::docking
