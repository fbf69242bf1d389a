#pragma once
// The per-frame end of the dock's drags: what releasing a dragged tab or unit at the
// pointer would do (a tab-strip insertion, a side split, a drop in a group's middle, an
// edge of the main area, a place in an edge dock, or a new floating window), its preview
// while the button is held, and the one action queued when it is released. Every drop is
// tried on a copy of the layout first; a refused one queues nothing. Included by
// renderer.hpp.

#include "ostrel/ui_imgui/renderer.hpp"

namespace ostrel::ui::docking {

namespace finish {

inline float distance(targets::Pt a, targets::Pt b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

inline targets::ZoneSettings zones(const DockStyle& s) {
    if (s.fixed_drop_zones) return {false, 40.0F, s.group_gap};
    return {true, s.zone_fraction, s.group_gap};
}

inline targets::Sides sides(const DockStyle& s) {
    if (s.fixed_drop_zones) return {true, true, true, true};
    if (s.tab_strip_drops_only) return {false, false, false, false};
    return s.body_zone_sides;
}

}  // namespace finish

template <PanelType P>
bool Renderer<P>::accepts(const Action<P>& a) const {
    Layout<P> trial = stored_;
    auto perms = [this](const P& p) { return permissions(p); };
    return trial.apply_with_permissions(a, perms).has_value();
}

// Outer edges of the main area: a band along each side of the edge areas.
template <PanelType P>
std::optional<targets::Proposal<P>> Renderer<P>::edge_proposal(const std::vector<P>& dragged, targets::Pt p) const {
    if (!edge_areas || dragged.empty()) return std::nullopt;
    constexpr std::array<Zone, 4> order{Zone::Top, Zone::Bottom, Zone::Left, Zone::Right};
    std::optional<std::size_t> best;
    float best_d = 0.0F;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& e = (*edge_areas)[i];
        if (!e.rect || !targets::contains(*e.rect, p)) continue;
        const Edges& a = *e.rect;
        const float d = order[i] == Zone::Top ? p[1] - a[1] : order[i] == Zone::Bottom ? a[3] - p[1]
                      : order[i] == Zone::Left ? p[0] - a[0] : a[2] - p[0];
        if (!best || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    if (!best) return std::nullopt;
    const Edges& a = *(*edge_areas)[*best].rect;
    const float w = a[2] - a[0];
    const float h = a[3] - a[1];
    if (best_d > std::fmin(8.0F, std::fmin(w * 0.25F, h * 0.25F))) return std::nullopt;
    const Zone z = order[*best];
    auto pinned = [this](const P& q) { return content_.permissions(q).pinned(); };
    auto skip = [&](const P& q) { return std::find(dragged.begin(), dragged.end(), q) != dragged.end(); };
    auto anchor = stored_.edge_anchor((*edge_areas)[*best].narrows, pinned, skip);
    if (!anchor) return std::nullopt;
    Action<P> trial = dragged.size() == 1
                          ? Action<P>(action::Move<P>{dragged.front(), *anchor, placement::Edge{z}})
                          : Action<P>(action::MoveGroup<P>{dragged.front(), target::At<P>{*anchor, placement::Edge{z}}});
    if (!accepts(trial)) return std::nullopt;
    const Edges preview = z == Zone::Top ? Edges{a[0], a[1], a[2], a[1] + h * 0.25F}
                        : z == Zone::Bottom ? Edges{a[0], a[3] - h * 0.25F, a[2], a[3]}
                        : z == Zone::Left ? Edges{a[0], a[1], a[0] + w * 0.25F, a[3]}
                                          : Edges{a[2] - w * 0.25F, a[1], a[2], a[3]};
    return targets::Proposal<P>{targets::Proposal<P>::OnGroup, {}, placement::Edge{z}, preview, false, *anchor};
}

// A place in an edge dock: a new group above or below a group, or a new column.
template <PanelType P>
std::optional<targets::Proposal<P>> Renderer<P>::dock_proposal(const std::vector<P>& dragged, targets::Pt p) const {
    if (!style_.dock_drops || dragged.empty()) return std::nullopt;
    auto d = targets::resolve_dock(dock_drops, p);
    if (!d || !d->panel) return std::nullopt;
    if (std::find(dragged.begin(), dragged.end(), *d->panel) != dragged.end()) return std::nullopt;
    Placement<P> where = d->kind == 0 ? Placement<P>(placement::Group{d->payload == 1, std::nullopt})
                                      : Placement<P>(placement::Column{d->payload == 1});
    return targets::Proposal<P>{targets::Proposal<P>::OnGroup, d->marker, where, d->marker, false, *d->panel};
}

template <PanelType P>
std::optional<targets::Proposal<P>> Renderer<P>::tab_proposal(const P& panel, targets::Pt p) const {
    // Over a floating window but not over one of its groups: nothing docks there.
    for (auto it = window_hits.rbegin(); it != window_hits.rend(); ++it) {
        if (!targets::contains(it->rect, p)) continue;
        const bool on_group = std::any_of(groups.begin(), groups.end(), [&](const auto& t) {
            return targets::contains(t.rect, p) &&
                   std::find(it->panels.begin(), it->panels.end(), t.panel) != it->panels.end();
        });
        if (!on_group)
            return targets::Proposal<P>{targets::Proposal<P>::OnGroup, {}, placement::Tab<P>{}, targets::empty_rect(), true, panel};
        break;
    }
    if (auto e = edge_proposal({panel}, p)) return e;
    auto prop = targets::resolve_drop_on(panel, groups, finish::zones(style_), finish::sides(style_), p);
    if (!prop || prop->unchanged) return prop;
    Layout<P> trial = stored_;
    auto perms = [this](const P& q) { return permissions(q); };
    if (trial.apply_with_permissions(action::Move<P>{panel, prop->anchor, prop->placement}, perms))
        prop->unchanged = trial.same_arrangement(stored_);
    return prop;
}

template <PanelType P>
Size2 Renderer<P>::float_size(const P& panel, float w, float h) const {
    const float header = style_.window_header_height + style_.tab_bar_height;
    auto wanted = content_.floating_size(panel, header, h);
    if (wanted && (*wanted)[0] > 0.0F && (*wanted)[1] > 0.0F && std::isfinite((*wanted)[0]) && std::isfinite((*wanted)[1]))
        return *wanted;
    h = std::fmin(h, 320.0F);
    const SizeLimits l = content_.limits(panel);
    w = std::clamp(w, l.min_width, std::fmax(l.max_width, l.min_width));
    h = std::clamp(h, l.min_height + style_.tab_bar_height, std::fmax(l.max_height, l.min_height) + style_.tab_bar_height);
    return {w, h};
}

template <PanelType P>
Edges Renderer<P>::float_rect(const P& panel, const drag::Drag<P>& d, targets::Pt p) const {
    const auto [w, h] = float_size(panel, d.source[2] - d.source[0], d.source[3] - d.source[1]);
    const float gx = std::fmin(d.grab[0], w);
    const float gy = std::fmin(d.grab[1], style_.tab_bar_height);
    const Edges r{p[0] - gx, p[1] - gy, p[0] - gx + w, p[1] - gy + h};
    return targets::usable(area) ? clamp_float(r, area) : r;
}

template <PanelType P>
void Renderer<P>::paint_proposal(const targets::Proposal<P>& prop) const {
    if (prop.unchanged || !targets::usable(prop.rect)) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    Edges r = prop.rect;
    // A side split shows the part of the group the panel would take.
    if (const auto* s = std::get_if<placement::Split>(&prop.placement); s && s->zone != Zone::Center) {
        const float cx = (r[0] + r[2]) / 2.0F;
        const float cy = (r[1] + r[3]) / 2.0F;
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            if (!targets::contains(it->rect, {cx, cy})) continue;
            if (auto half = targets::zone_rect(it->rect, s->zone)) r = *half;
            break;
        }
    }
    dl->AddRectFilled({r[0] + 1, r[1] + 1}, {r[2] - 1, r[3] - 1}, imgui::color_scaled(style_.accent, 0.3F));
    dl->AddRect({r[0] + 1, r[1] + 1}, {r[2] - 1, r[3] - 1}, imgui::color(style_.accent), 0.0F, 0, 2.0F);
    if (prop.kind == targets::Proposal<P>::Insert)
        dl->AddRectFilled({prop.line[0], prop.line[1]}, {prop.line[2], prop.line[3]}, imgui::color(style_.accent));
}

template <PanelType P>
void Renderer<P>::finish_drag() {
    const auto d = memory_.get<drag::Drag<P>>(drag::drag_key(base_));
    if (!d) return;
    const ImGuiIO& io = ImGui::GetIO();
    auto cancel = [&] { drag::cancel_drag<P>(memory_, base_); };
    const targets::Pt p{io.MousePos.x, io.MousePos.y};
    const bool released = io.MouseReleased[0];
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)) || focus_lost || !place(d->panel) || (!io.MouseDown[0] && !released))
        return cancel();
    if (!drag::finite(p)) {
        if (released) cancel();
        return;
    }
    const bool outside = !targets::contains(area, p);
    const bool in_window = place(d->panel) && std::holds_alternative<place::Floating>(*place(d->panel));
    const bool float_here = style_.float_on_empty_drop ? (!targets::contains(d->source, p) || in_window) : outside;
    const bool forced = io.KeyCtrl || d->latched;
    const bool can_float = permissions(d->panel).can_float && (float_here || forced);
    const Edges frect = float_rect(d->panel, *d, p);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    if (!forced && !outside) {
        if (auto dp = dock_proposal({d->panel}, p)) {
            const Action<P> a = action::Move<P>{d->panel, dp->anchor, dp->placement};
            if (released) {
                cancel();
                if (finish::distance(p, d->start) >= DRAG_MIN && accepts(a)) actions.push_back(a);
            } else {
                dl->AddRectFilled({dp->rect[0], dp->rect[1]}, {dp->rect[2], dp->rect[3]}, imgui::color(style_.accent));
            }
            return;
        }
    }
    const auto prop = forced ? std::nullopt : tab_proposal(d->panel, p);
    if (!released) {
        if (prop) paint_proposal(*prop);
        else if (can_float) dl->AddRect({frect[0], frect[1]}, {frect[2], frect[3]}, imgui::color(style_.accent), 0.0F, 0, 2.0F);
        return;
    }
    cancel();
    if (finish::distance(p, d->start) < DRAG_MIN) return;
    std::optional<Action<P>> a;
    if (prop && !outside) {
        if (prop->unchanged) return;
        a = action::Move<P>{d->panel, prop->anchor, prop->placement};
    } else if (can_float) {
        a = action::Float<P>{d->panel, edges_rect(frect)};
    }
    if (a && accepts(*a)) actions.push_back(std::move(*a));
}

template <PanelType P>
void Renderer<P>::finish_group_drag() {
    const auto g = memory_.get<drag::GroupDrag<P>>(drag::group_key(base_));
    if (!g) return;
    const ImGuiIO& io = ImGui::GetIO();
    const targets::Pt p{io.MousePos.x, io.MousePos.y};
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)) || focus_lost || !place(g->first)) {
        drag::cancel_drag<P>(memory_, base_);
        return;
    }
    const bool released = io.MouseReleased[0] || !io.MouseDown[0];
    std::optional<targets::Proposal<P>> prop;
    if (drag::finite(p) && targets::contains(area, p) && style_.dock_on_drop) {
        prop = dock_proposal(g->panels, p);
        if (!prop) prop = edge_proposal(g->panels, p);
        if (!prop) {
            // Groups holding a dragged panel take nothing; the unit stays where it is.
            std::vector<targets::DropTarget<P>> others;
            for (const auto& t : groups) {
                const bool holds = std::any_of(t.tabs.begin(), t.tabs.end(), [&](const auto& tab) {
                    return std::find(g->panels.begin(), g->panels.end(), tab.first) != g->panels.end();
                });
                if (holds && targets::contains(t.rect, p)) {
                    others.clear();
                    break;
                }
                if (!holds) others.push_back(t);
            }
            prop = targets::resolve_drop_on(g->first, others, finish::zones(style_), finish::sides(style_), p);
        }
    }
    auto unit_action = [&](Target<P> to) -> Action<P> {
        switch (g->kind) {
        case drag::GroupDrag<P>::Window: return action::MoveWindow<P>{g->first, std::move(to)};
        case drag::GroupDrag<P>::Group: return action::MoveGroup<P>{g->first, std::move(to)};
        case drag::GroupDrag<P>::Column: break;
        }
        return action::MoveColumn<P>{g->first, std::move(to)};
    };
    if (!released) {
        if (prop) paint_proposal(*prop);
        return;
    }
    drag::cancel_drag<P>(memory_, base_);
    if (!drag::finite(p) || finish::distance(p, g->grab) < DRAG_MIN) return;
    std::optional<Action<P>> a;
    if (prop && !prop->unchanged) {
        a = unit_action(target::At<P>{prop->anchor, prop->placement});
    } else if (g->kind != drag::GroupDrag<P>::Window) {
        const Edges& s = g->source;
        const float w = g->float_rect[2];
        const float h = g->float_rect[3];
        const float gx = std::clamp(g->grab[0] - s[0], 0.0F, w);
        const float gy = std::clamp(g->grab[1] - s[1], 0.0F, style_.tab_bar_height);
        const Edges r = clamp_float({p[0] - gx, p[1] - gy, p[0] - gx + w, p[1] - gy + h}, area);
        a = unit_action(target::Float{edges_rect(r)});
    }
    if (a && accepts(*a)) actions.push_back(std::move(*a));
}

}  // namespace ostrel::ui::docking
