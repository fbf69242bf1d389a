#pragma once
// What each panel allows: an action is checked against the permissions of every panel it
// moves, floats or closes and of the panel it docks beside, before it runs. Included by
// layout.hpp.

namespace ostrel::ui::docking {

template <class P>
bool placement_allowed(const Placement<P>& where, const Permissions& anchor, bool anchor_floating) {
    if (std::holds_alternative<placement::Tab<P>>(where)) return anchor.takes_tabs;
    if (const auto* s = std::get_if<placement::Split>(&where))
        return s->zone == Zone::Center ? anchor.takes_tabs : anchor.takes_splits;
    if (std::holds_alternative<placement::SplitSized>(where)) return anchor.takes_splits;
    if (std::holds_alternative<placement::Group>(where)) return !anchor_floating || anchor.takes_splits;
    return true;
}

template <PanelType P>
Result<void> Layout<P>::check_permissions(const Action<P>& a, const PermissionFn& perms) const {
    const auto refuse = std::unexpected(LayoutError::NotPermitted);
    auto all = [&](const std::vector<P>& ps, bool Permissions::*flag) {
        return std::all_of(ps.begin(), ps.end(), [&](const P& p) { return perms(p).*flag; });
    };
    // The anchor check and the floating check of one panel moving beside an anchor.
    auto beside = [&](const P& anchor, const Placement<P>& where, const std::vector<P>& moving) -> bool {
        const bool floating_anchor = in_floating(anchor);
        if (!placement_allowed(where, perms(anchor), floating_anchor)) return false;
        return !floating_anchor || all(moving, &Permissions::can_float);
    };
    auto unit_check = [&](const P& p, UnitKind kind, const Target<P>& to) -> Result<void> {
        auto m = members(p, kind);
        if (!m) return std::unexpected(m.error());
        if (!all(*m, &Permissions::can_move)) return refuse;
        if (const auto* at = std::get_if<target::At<P>>(&to)) {
            if (std::find(m->begin(), m->end(), at->anchor) != m->end()) return {};
            if (!beside(at->anchor, at->placement, *m)) return refuse;
        } else if (std::holds_alternative<target::Float>(to)) {
            if (!all(*m, &Permissions::can_float)) return refuse;
        }
        return {};
    };
    auto close_check = [&](const P& p, UnitKind kind, bool skip_self) -> Result<void> {
        auto m = members(p, kind);
        if (!m) return std::unexpected(m.error());
        for (const auto& q : *m)
            if (!(skip_self && q == p) && !perms(q).can_close) return refuse;
        return {};
    };
    auto ok_if = [&](bool allowed) -> Result<void> {
        if (allowed) return {};
        return refuse;
    };

    if (const auto* m = std::get_if<action::Move<P>>(&a))
        return ok_if(perms(m->panel).can_move && beside(m->anchor, m->placement, {m->panel}));
    if (const auto* o = std::get_if<action::OpenAt<P>>(&a)) {
        if (contains(o->panel) && !perms(o->panel).can_move) return refuse;
        return ok_if(beside(o->anchor, o->placement, {o->panel}));
    }
    if (const auto* f = std::get_if<action::Float<P>>(&a))
        return ok_if(perms(f->panel).can_float && perms(f->panel).can_move);
    if (const auto* c = std::get_if<action::Close<P>>(&a)) return ok_if(perms(c->panel).can_close);
    if (const auto* o = std::get_if<action::Open<P>>(&a)) return ok_if(!o->anchor || perms(*o->anchor).takes_tabs);
    if (const auto* m = std::get_if<action::MoveFloating<P>>(&a)) {
        if (!perms(m->panel).can_move) return refuse;
        for (const auto& w : floating)
            if (window_contains(w, m->panel)) return ok_if(all(tree_panels(w.root), &Permissions::can_move));
        return {};
    }
    if (const auto* m = std::get_if<action::MoveGroup<P>>(&a)) return unit_check(m->panel, UnitKind::Group, m->to);
    if (const auto* m = std::get_if<action::MoveColumn<P>>(&a)) return unit_check(m->panel, UnitKind::Column, m->to);
    if (const auto* m = std::get_if<action::MoveWindow<P>>(&a)) return unit_check(m->panel, UnitKind::Window, m->to);
    if (const auto* c = std::get_if<action::CloseGroup<P>>(&a)) return close_check(c->panel, UnitKind::Group, false);
    if (const auto* c = std::get_if<action::CloseWindow<P>>(&a)) return close_check(c->panel, UnitKind::Window, false);
    if (const auto* c = std::get_if<action::CloseOthers<P>>(&a)) return close_check(c->panel, UnitKind::Group, true);
    if (const auto* s = std::get_if<action::SetNative<P>>(&a); s && s->rect) {
        auto m = members(s->panel, UnitKind::Window);
        if (!m) return std::unexpected(m.error());
        return ok_if(all(*m, &Permissions::can_float));
    }
    if (const auto* m = std::get_if<action::MovePanel<P>>(&a)) {
        const Permissions own = perms(m->panel);
        if (!own.can_move) return refuse;
        if (std::holds_alternative<target::Float>(m->to)) return ok_if(own.can_float);
        if (const auto* at = std::get_if<target::At<P>>(&m->to))
            return ok_if(beside(at->anchor, at->placement, {m->panel}));
        return {};
    }
    return {};
}

}  // namespace ostrel::ui::docking
