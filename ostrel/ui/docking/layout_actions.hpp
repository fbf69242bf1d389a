#pragma once
// Applying one action to a layout: the transaction around it, the tree surgery every
// change shares (taking a panel out, putting one in beside an anchor) and the change
// each kind of action makes. Included by layout.hpp.

namespace ostrel::ui::docking {

template <PanelType P>
Result<std::vector<P>> Layout<P>::apply(Action<P> a) {
    return apply_with_permissions(std::move(a), [](const P&) { return Permissions::all(); });
}

template <PanelType P>
std::optional<StackEntry<P>> Layout<P>::take(const P& p) {
    std::optional<StackEntry<P>> out;
    if (root) {
        Node<P> tree = std::move(*root);
        root.reset();
        if (auto left = remove_node(std::move(tree), p, out)) root.emplace(std::move(*left));
    }
    if (out) return out;
    for (auto it = floating.begin(); it != floating.end(); ++it) {
        if (!window_contains(*it, p)) continue;
        auto left = remove_node(std::move(it->root), p, out);
        if (left) {
            it->root = std::move(*left);
        } else {
            floating.erase(it);
        }
        break;
    }
    return out;
}

template <PanelType P>
Result<void> Layout<P>::insert(StackEntry<P> entry, const P& anchor, const Placement<P>& where,
                               const PanelTest& pinned) {
    auto at = place(anchor);
    if (!at) return std::unexpected(LayoutError::MissingTarget);
    const bool unit_kind = std::holds_alternative<placement::Group>(where) ||
                           std::holds_alternative<placement::Column>(where) ||
                           std::holds_alternative<placement::Edge>(where);
    if (std::holds_alternative<place::Edge>(*at) || unit_kind) {
        auto unit = Moving<P>::group(Group<P>::of({entry.panel}));
        return insert_moving(std::move(unit), target::At<P>{anchor, where}, pinned);
    }
    Node<P>* tree = tree_of(*at);
    if (tree == nullptr) return std::unexpected(LayoutError::MissingTarget);
    const NodePath& path = detail::place_path<P>(*at);
    if (const auto* s = std::get_if<placement::Split>(&where); s && s->zone != Zone::Center) {
        if (!split_frame(*tree, path, make_tabs<P>({entry.panel}), s->zone))
            return std::unexpected(LayoutError::MissingTarget);
        return {};
    }
    if (const auto* s = std::get_if<placement::SplitSized>(&where)) {
        if (!split_frame_sized(*tree, path, make_tabs<P>({entry.panel}), s->zone, s->size, s->outer))
            return std::unexpected(LayoutError::UnsupportedPlacement);
        return {};
    }
    std::optional<P> before;
    InsertKind kind = InsertKind::Center;
    if (const auto* t = std::get_if<placement::Tab<P>>(&where)) {
        before = t->before;
        kind = InsertKind::Tab;
    }
    if (!insert_node(*tree, std::move(entry), anchor, kind, before))
        return std::unexpected(LayoutError::MissingTarget);
    return {};
}

// The anchor chosen for an Open without anchor: a visible group of an End dock, then of
// any dock, then the first panel that is not pinned, then the first panel at all.
template <PanelType P>
std::optional<Action<P>> Layout<P>::open_rewrite(const Action<P>& a, const PermissionFn* perms) const {
    const auto* open = std::get_if<action::Open<P>>(&a);
    if (open == nullptr || open->anchor || !root || contains(open->panel)) return std::nullopt;
    auto ask = [&](const P& p) { return perms ? (*perms)(p) : Permissions::all(); };
    std::vector<std::pair<P, Place>> candidates;
    for (const auto& p : panels()) {
        auto at = place(p);
        if (at && !std::holds_alternative<place::Floating>(*at)) candidates.emplace_back(p, std::move(*at));
    }
    auto visible_dock = [&](const Place& at, bool end_only) {
        const auto* e = std::get_if<place::Edge>(&at);
        if (e == nullptr) return false;
        const Node<P>* n = path_node(*root, e->path);
        const auto* d = n ? n->dock() : nullptr;
        const auto* c = column(at);
        const auto* g = group(at);
        if (d == nullptr || c == nullptr || g == nullptr) return false;
        return (!end_only || d->side == Side::End) && !c->iconic && !g->minimized;
    };
    auto open_at = [&](const P& anchor, Placement<P> where) {
        return Action<P>{action::OpenAt<P>{open->panel, anchor, std::move(where)}};
    };
    for (bool end_only : {true, false})
        for (const auto& [p, at] : candidates)
            if (visible_dock(at, end_only) && ask(p).takes_tabs) return open_at(p, placement::Tab<P>{});
    for (const auto& [p, at] : candidates)
        if (!ask(p).pinned()) return open_at(p, placement::Edge{Zone::Right});
    if (!candidates.empty()) return open_at(candidates.front().first, placement::Edge{Zone::Right});
    return std::nullopt;
}

template <PanelType P>
Result<std::vector<P>> Layout<P>::apply_with_permissions(Action<P> a, const PermissionFn& perms) {
    if (auto ok = validate(); !ok) return std::unexpected(ok.error());
    if (const auto* open = std::get_if<action::Open<P>>(&a); open && !open->anchor && root && !contains(open->panel)) {
        auto rewritten = open_rewrite(a, &perms);
        if (!rewritten) return std::unexpected(LayoutError::MissingTarget);
        a = std::move(*rewritten);
    }
    if (auto ok = check_permissions(a, perms); !ok) return std::unexpected(ok.error());
    auto closed = closed_by(a);
    if (!closed) return closed;
    Layout copy = *this;
    auto pinned = [&](const P& p) { return perms(p).pinned(); };
    if (auto ok = copy.apply_inner(std::move(a), pinned); !ok) return std::unexpected(ok.error());
    if (auto ok = copy.validate(); !ok) return std::unexpected(ok.error());
    *this = std::move(copy);
    return closed;
}

template <PanelType P>
Result<void> Layout<P>::apply_inner(Action<P> a, const PanelTest& pinned) {
    detail::Runner<P> run{*this, pinned};
    return std::visit(run, std::move(a));
}

namespace detail {

template <class P>
struct Runner {
    Layout<P>& l;
    const typename Layout<P>::PanelTest& pinned;

    using R = Result<void>;
    static R fail(LayoutError e) { return std::unexpected(e); }

    Floating<P>* window_of(const P& p) {
        for (auto& w : l.floating)
            if (window_contains(w, p)) return &w;
        return nullptr;
    }

    StackEntry<P>* any_stack_entry(const P& p) {
        if (l.root)
            if (auto* e = stack_entry_mut(*l.root, p)) return e;
        for (auto& w : l.floating)
            if (auto* e = stack_entry_mut(w.root, p)) return e;
        return nullptr;
    }

    R operator()(action::Move<P> m) {
        if (m.panel == m.anchor) return fail(LayoutError::UnsupportedPlacement);
        if (!l.place(m.anchor)) return fail(LayoutError::MissingTarget);
        if (const auto* t = std::get_if<placement::Tab<P>>(&m.placement); t && t->before) {
            if (*t->before == m.panel) {
                if (l.same_group(m.panel, m.anchor)) return {};
                return fail(LayoutError::UnsupportedPlacement);
            }
            if (!l.same_group(*t->before, m.anchor)) return fail(LayoutError::MissingTarget);
        }
        auto entry = l.take(m.panel);
        if (!entry) return fail(LayoutError::MissingPanel);
        return l.insert(std::move(*entry), m.anchor, m.placement, pinned);
    }

    R operator()(action::Float<P> f) {
        if (!valid_rect(f.rect)) return fail(LayoutError::BadGeometry);
        std::optional<std::uint64_t> reuse;
        for (const auto& w : l.floating) {
            auto ps = tree_panels(w.root);
            if (ps.size() == 1 && ps.front() == f.panel) {
                reuse = w.id;
                break;
            }
        }
        if (!l.take(f.panel)) return fail(LayoutError::MissingPanel);
        Floating<P> w = single_window<P>({f.panel}, f.rect);
        if (reuse) w.id = *reuse;
        l.floating.push_back(std::move(w));
        return {};
    }

    R operator()(action::Close<P> c) {
        if (!l.take(c.panel)) return fail(LayoutError::MissingPanel);
        return {};
    }

    R operator()(action::Activate<P> a) {
        auto at = l.place(a.panel);
        if (!at) return fail(LayoutError::MissingPanel);
        if (std::holds_alternative<place::Edge>(*at)) {
            auto* g = l.group_mut(*at);
            auto i = l.index_in(*at, a.panel);
            if (g == nullptr || !i) return fail(LayoutError::MissingPanel);
            g->active = *i;
            g->minimized = false;
            return {};
        }
        if (const auto* f = std::get_if<place::Floating>(&*at); f && f->window < l.floating.size())
            l.floating[f->window].minimized = false;
        if (l.root && activate(*l.root, a.panel)) return {};
        for (auto& w : l.floating)
            if (activate(w.root, a.panel)) return {};
        return fail(LayoutError::MissingPanel);
    }

    R operator()(action::Open<P> o) {
        if (l.contains(o.panel)) return (*this)(action::Activate<P>{o.panel});
        if (o.anchor)
            return l.insert(StackEntry<P>{o.panel, true, std::nullopt}, *o.anchor, placement::Tab<P>{}, pinned);
        if (l.root) return fail(LayoutError::MissingTarget);
        l.root.emplace(make_tabs<P>({o.panel}));
        return {};
    }

    R operator()(action::OpenAt<P> o) {
        if (l.contains(o.panel)) return (*this)(action::Move<P>{o.panel, o.anchor, o.placement});
        if (const auto* t = std::get_if<placement::Tab<P>>(&o.placement); t && t->before) {
            if (!l.same_group(*t->before, o.anchor)) return fail(LayoutError::MissingTarget);
        }
        return l.insert(StackEntry<P>{o.panel, true, std::nullopt}, o.anchor, o.placement, pinned);
    }

    R operator()(action::MoveFloating<P> m) {
        if (!valid_rect(m.rect)) return fail(LayoutError::BadGeometry);
        auto* w = window_of(m.panel);
        if (w == nullptr) return fail(LayoutError::MissingPanel);
        w->rect = m.rect;
        return {};
    }

    static R resize_path(Node<P>* tree, const BoolPath& path, SplitSize size) {
        if (tree == nullptr) return fail(LayoutError::MissingTarget);
        Node<P>* n = tree;
        for (bool step : path) {
            auto* s = n->split();
            if (s == nullptr) return fail(LayoutError::MissingTarget);
            n = step ? s->second.get() : s->first.get();
            if (n == nullptr) return fail(LayoutError::MissingTarget);
        }
        auto* s = n->split();
        if (s == nullptr) return fail(LayoutError::MissingTarget);
        s->size = size;
        return {};
    }

    static R check_resize(const BoolPath& path, SplitSize size) {
        if (path.size() >= MAX_DEPTH) return fail(LayoutError::TooLarge);
        if (!split_size_value(size)) return fail(LayoutError::BadGeometry);
        return {};
    }

    R operator()(action::ResizeSplit r) {
        if (auto ok = check_resize(r.path, r.size); !ok) return ok;
        return resize_path(l.root ? &*l.root : nullptr, r.path, r.size);
    }

    R operator()(action::ResizeWindowSplit<P> r) {
        if (auto ok = check_resize(r.path, r.size); !ok) return ok;
        auto* w = window_of(r.panel);
        if (w == nullptr) return fail(LayoutError::MissingPanel);
        return resize_path(&w->root, r.path, r.size);
    }

    R operator()(action::SetStackOpen<P> s) {
        auto* e = any_stack_entry(s.panel);
        if (e == nullptr) return fail(LayoutError::MissingPanel);
        e->open = s.open;
        return {};
    }

    R operator()(action::ResizeStack<P> s) {
        if (!opt_ok(s.height, nonneg_amount)) return fail(LayoutError::BadGeometry);
        auto* e = any_stack_entry(s.panel);
        if (e == nullptr) return fail(LayoutError::MissingPanel);
        e->height = s.height;
        return {};
    }

    R move_unit(const P& p, UnitKind kind, const Target<P>& to) {
        if (const auto* at = std::get_if<target::At<P>>(&to)) {
            auto m = l.members(p, kind);
            if (!m) return std::unexpected(m.error());
            if (std::find(m->begin(), m->end(), at->anchor) != m->end()) return {};
        }
        auto unit = l.take_unit(p, kind);
        if (!unit) return std::unexpected(unit.error());
        return l.insert_moving(std::move(*unit), to, pinned);
    }

    R operator()(action::MoveGroup<P> m) { return move_unit(m.panel, UnitKind::Group, m.to); }
    R operator()(action::MoveColumn<P> m) { return move_unit(m.panel, UnitKind::Column, m.to); }
    R operator()(action::MoveWindow<P> m) { return move_unit(m.panel, UnitKind::Window, m.to); }

    R close_unit(const P& p, UnitKind kind) {
        auto unit = l.take_unit(p, kind);
        if (!unit) return std::unexpected(unit.error());
        return {};
    }

    R operator()(action::CloseGroup<P> c) { return close_unit(c.panel, UnitKind::Group); }
    R operator()(action::CloseWindow<P> c) { return close_unit(c.panel, UnitKind::Window); }

    R operator()(action::CloseOthers<P> c) {
        auto m = l.members(c.panel, UnitKind::Group);
        if (!m) return std::unexpected(m.error());
        for (const auto& q : *m) {
            if (q == c.panel) continue;
            if (!l.take(q)) return fail(LayoutError::MissingPanel);
        }
        return {};
    }

    R operator()(action::SetMinimized<P> s) {
        auto at = l.place(s.panel);
        if (!at) return fail(LayoutError::MissingPanel);
        if (std::holds_alternative<place::Edge>(*at)) {
            auto* g = l.group_mut(*at);
            if (g == nullptr) return fail(LayoutError::MissingPanel);
            g->minimized = s.minimized;
            return {};
        }
        if (const auto* f = std::get_if<place::Floating>(&*at)) {
            if (f->window >= l.floating.size()) return fail(LayoutError::MissingPanel);
            l.floating[f->window].minimized = s.minimized;
            return {};
        }
        auto* e = l.root ? stack_entry_mut(*l.root, s.panel) : nullptr;
        if (e == nullptr) return fail(LayoutError::UnsupportedPlacement);
        e->open = !s.minimized;
        return {};
    }

    // The edge-dock column of a placed panel, for the column-changing actions.
    Result<Column<P>*> edge_column(const P& p) {
        auto at = l.place(p);
        if (!at) return std::unexpected(LayoutError::MissingPanel);
        auto* c = l.column_mut(*at);
        if (c == nullptr) return std::unexpected(LayoutError::UnsupportedPlacement);
        return c;
    }

    Result<Group<P>*> edge_group(const P& p) {
        auto at = l.place(p);
        if (!at) return std::unexpected(LayoutError::MissingPanel);
        auto* g = l.group_mut(*at);
        if (g == nullptr) return std::unexpected(LayoutError::UnsupportedPlacement);
        return g;
    }

    R operator()(action::SetIconic<P> s) {
        auto c = edge_column(s.panel);
        if (!c) return std::unexpected(c.error());
        (*c)->iconic = s.iconic;
        return {};
    }

    R operator()(action::ResizeColumn<P> r) {
        if (!positive_amount(r.width)) return fail(LayoutError::BadGeometry);
        auto c = edge_column(r.panel);
        if (!c) return std::unexpected(c.error());
        (*c)->width = r.width;
        return {};
    }

    R operator()(action::ResizeGroup<P> r) {
        if (!opt_ok(r.height, nonneg_amount)) return fail(LayoutError::BadGeometry);
        auto at = l.place(r.panel);
        if (!at) return fail(LayoutError::MissingPanel);
        if (auto* g = l.group_mut(*at)) {
            g->height = r.height;
            return {};
        }
        if (auto* e = any_stack_entry(r.panel)) {
            e->height = r.height;
            return {};
        }
        return fail(LayoutError::UnsupportedPlacement);
    }

    R operator()(action::ResizeFlyoutWidth<P> r) {
        if (!opt_ok(r.width, positive_amount)) return fail(LayoutError::BadGeometry);
        auto g = edge_group(r.panel);
        if (!g) return std::unexpected(g.error());
        (*g)->flyout_width = r.width;
        return {};
    }

    R operator()(action::MoveFlyoutTop<P> r) {
        if (!opt_ok(r.offset, finite_bounded)) return fail(LayoutError::BadGeometry);
        auto g = edge_group(r.panel);
        if (!g) return std::unexpected(g.error());
        (*g)->flyout_offset = r.offset;
        return {};
    }

    R operator()(action::ResizeIconic<P> r) {
        if (!opt_ok(r.width, positive_amount)) return fail(LayoutError::BadGeometry);
        auto c = edge_column(r.panel);
        if (!c) return std::unexpected(c.error());
        (*c)->iconic_width = r.width;
        return {};
    }

    R operator()(action::SetNative<P> s) {
        if (s.rect && !valid_rect(*s.rect)) return fail(LayoutError::BadGeometry);
        auto* w = window_of(s.panel);
        if (w == nullptr) return fail(LayoutError::UnsupportedPlacement);
        w->native = s.rect;
        if (!s.rect) {
            w->monitor.reset();
            w->monitor_size.reset();
        }
        return {};
    }

    R operator()(action::SetMonitor<P> s) {
        if (!valid_monitor(s.monitor, s.monitor_size)) return fail(LayoutError::BadGeometry);
        auto* w = window_of(s.panel);
        if (w == nullptr) return fail(LayoutError::UnsupportedPlacement);
        w->monitor = std::move(s.monitor);
        w->monitor_size = s.monitor_size;
        return {};
    }

    R operator()(action::MovePanel<P> m) {
        if (const auto* at = std::get_if<target::At<P>>(&m.to))
            return (*this)(action::Move<P>{m.panel, at->anchor, at->placement});
        if (!l.take(m.panel)) return fail(LayoutError::MissingPanel);
        return l.insert_moving(Moving<P>::group(Group<P>::of({m.panel})), m.to, pinned);
    }
};

}  // namespace detail

}  // namespace ostrel::ui::docking
