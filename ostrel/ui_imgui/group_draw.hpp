#pragma once
// Tab groups: the header with its tab strip, overflow list, application header area and
// drag bar; one tab; the group handle that starts a group drag; and the tab and group
// menus. Included by renderer.hpp.

#include <string>

#include "ostrel/ui/docking/labels.hpp"
#include "ostrel/ui_imgui/renderer.hpp"

namespace ostrel::ui::docking {

template <PanelType P>
void Renderer<P>::push_target(const std::vector<std::pair<P, Edges>>& tabs, const Edges& r, std::optional<Edges> header,
                              const P& active, bool splittable, bool joinable) {
    groups.push_back({tabs, r, header, splittable, joinable, style_.mirrored, active});
}

template <PanelType P>
bool Renderer<P>::group(const std::vector<P>& panels, std::size_t active, bool minimized, const Edges& r, GroupSite site) {
    if (active >= panels.size() || !drawable(r)) return false;
    const P& act = panels[active];
    const bool floating = site == GroupSite::Floating;
    const bool collapsed = content_.group_collapsed(panels);
    if (content_.custom_group(panels, act, r, floating)) return true;
    const bool hidden_body = minimized || collapsed;
    const Permissions q = content_.permissions(act);
    const bool takes_splits = site != GroupSite::Edge && q.takes_splits;
    if (panels.size() == 1 && !q.can_move && !q.can_close && !q.takes_tabs) {
        if (!hidden_body) contents(act, r);
        push_target({{act, targets::empty_rect()}}, r, std::nullopt, act, takes_splits, q.takes_tabs);
        return false;
    }
    bool may_move = true;
    for (const auto& p : panels) may_move = may_move && permissions(p).can_move;
    const Edges header{r[0], r[1], r[2], std::fmin(r[1] + style_.tab_bar_height, r[3])};
    imgui::fill(header, style_.tab_bar_fill);
    const float hw = header[2] - header[0];
    auto mirror = [&](Edges e) {
        if (!style_.mirrored) return e;
        return Edges{header[0] + header[2] - e[2], e[1], header[0] + header[2] - e[0], e[3]};
    };
    float wa = content_.group_header_width(panels, act, floating);
    wa = std::isfinite(wa) ? std::clamp(wa, 0.0F, hw) : 0.0F;
    if (wa > 0.0F) {
        const Edges ha = mirror({header[2] - wa, header[1], header[2], header[3]});
        content_.group_header(panels, act, floating, ha);
        if (ImGui::IsMouseHoveringRect({ha[0], ha[1]}, {ha[2], ha[3]}) && ImGui::IsMouseClicked(0)) pressed = act;
    }
    std::vector<float> widths;
    for (const auto& p : panels) widths.push_back(imgui::text_width(content_.label(p, content_.logical_label(p))) + 24.0F);
    const float a = hw - wa;
    const float room = std::fmax(0.0F, a - std::fmin(std::fmax(a, 0.0F), std::fmax(style_.tab_strip_reserve, 0.0F)));
    float extra = content_.group_extra_tabs_width(panels, act, floating);
    extra = std::isfinite(extra) ? std::fmin(room, std::fmax(extra, 0.0F)) : 0.0F;
    const ExtraFit fit = fit_with_extra(widths, active, room, extra, style_.squeezed_tab_width);
    GroupView<P> view{&panels, act, r, site, window_ ? std::optional<Edges>(window_->rect) : std::nullopt, hidden_body};
    std::vector<std::pair<P, Edges>> tabs;
    for (const auto& p : panels) tabs.emplace_back(p, targets::empty_rect());
    float x = header[0];
    for (const auto& [i, w] : fit.fit.shown) {
        if (i >= panels.size()) continue;
        const Edges tr = mirror({x, header[1], x + w, header[3]});
        tab(panels[i], tr, i == active, r, &view);
        tabs[i].second = tr;
        x += w;
    }
    if (!fit.fit.overflow.empty() && fit.fit.more_width > 0.0F) {
        const Edges ob = mirror({x, header[1], x + fit.fit.more_width, header[3]});
        const Id oid = id("overflow", act);
        const ImGuiID popup = imgui::im_id(derive_id(oid, "list"));
        if (imgui::click_area(oid, ob).clicked) ImGui::OpenPopupEx(popup);
        register_interaction(oid);
        imgui::centred_text(ob, imgui::glyph_or("\u2026", "..."), style_.text);
        ImGui::SetNextWindowPos({ob[0], ob[3]});
        if (ImGui::BeginPopupEx(popup, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                           ImGuiWindowFlags_NoSavedSettings)) {
            for (auto i : fit.fit.overflow) {
                if (i >= panels.size()) continue;
                const std::string text = content_.label(panels[i], content_.logical_label(panels[i]));
                ImGui::PushID(static_cast<int>(i));
                if (ImGui::Selectable(text.c_str())) {
                    actions.push_back(action::Activate<P>{panels[i]});
                    pressed = panels[i];
                }
                ImGui::PopID();
            }
            ImGui::EndPopup();
        }
        x += fit.fit.more_width;
    }
    if (fit.extra > 0.0F) {
        const Edges er = mirror({x, header[1], x + fit.extra, header[3]});
        content_.group_extra_tabs(panels, act, floating, er);
        if (ImGui::IsMouseHoveringRect({er[0], er[1]}, {er[2], er[3]}) && ImGui::IsMouseClicked(0)) pressed = act;
        x += fit.extra;
    }
    const float end = header[2] - wa;
    const Edges bar = mirror({std::fmin(x, end), header[1], end, header[3]});
    if (bar[2] > bar[0]) group_handle(bar, view, may_move);
    push_target(tabs, r, header, act, takes_splits, q.takes_tabs);
    if (!hidden_body) contents(act, {r[0], header[3], r[2], r[3]});
    imgui::outline(r, style_.border.color, style_.border.width);
    return false;
}

template <PanelType P>
void Renderer<P>::tab(const P& panel, const Edges& r, bool active, const Edges& source, const GroupView<P>* view) {
    const Permissions q = permissions(panel);
    const std::string logical = content_.logical_label(panel);
    const bool shown_active = active && !(view && content_.group_collapsed(*view->panels));
    const Color32 text_color = shown_active ? style_.text : style_.weak_text;
    const std::string text = content_.label(panel, logical);
    const Id tid = id("tab", panel);
    const imgui::Click c = imgui::click_area(tid, r);
    register_interaction(tid);
    if (shown_active) imgui::fill(r, style_.active_fill);
    else if (c.hovered) imgui::fill(r, scaled(style_.active_fill, 0.5F));
    const bool cut = imgui::boxed_text(r, text, text_color, 12.0F, style_.mirrored);
    if (cut && c.hovered) ImGui::SetTooltip("%s", logical.c_str());
    std::optional<bool> minimized;
    if (view) {
        const auto at = place(view->active);
        const bool root_window = view->site == GroupSite::Floating && at && std::holds_alternative<place::Floating>(*at) &&
                                 std::get<place::Floating>(*at).path.empty();
        if (view->site == GroupSite::Edge || root_window) minimized = view->minimized;
    }
    const Id expand_key = derive_id(id("expanded-by-click"), view ? std::hash<P>{}(view->panels->front()) : 0);
    if (c.clicked) {
        actions.push_back(action::Activate<P>{panel});
        pressed = panel;
        if (minimized && *minimized) {
            if (!active) actions.push_back(action::SetMinimized<P>{panel, false});
            memory_.insert(expand_key, ImGui::GetTime());
        }
    }
    if (c.double_clicked && minimized) {
        const auto t = memory_.remove<double>(expand_key);
        if (!(t && ImGui::GetTime() - *t <= ImGui::GetIO().MouseDoubleClickTime))
            actions.push_back(action::SetMinimized<P>{panel, !*minimized});
    }
    if (c.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Middle) && style_.middle_click_close && q.can_close)
        actions.push_back(action::Close<P>{panel});
    if (c.drag_started && q.can_move && !memory_.get<drag::Drag<P>>(drag::drag_key(base_))) {
        const ImVec2 m = ImGui::GetIO().MousePos;
        if (drag::begin_drag(memory_, base_, panel, source, targets::Pt{m.x, m.y}) && view && view->site != GroupSite::Edge &&
            ImGui::GetIO().KeyCtrl)
            drag::latch_undock<P>(memory_, base_);
    }
    const ImGuiID menu = imgui::im_id(derive_id(tid, "menu"));
    if (c.secondary) ImGui::OpenPopupEx(menu);
    if (ImGui::BeginPopupEx(menu, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        tab_menu(panel, q, source);
        ImGui::EndPopup();
    }
}

template <PanelType P>
void Renderer<P>::group_handle(const Edges& r, const GroupView<P>& view, bool may_move) {
    if (!drawable(r) || view.panels->empty()) return;
    const P& first = view.panels->front();
    const Id hid = id("drag-bar", first);
    const imgui::Click c = imgui::click_area(hid, r);
    register_interaction(hid);
    if (may_move && c.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const auto at = place(view.active);
    const bool root_window = view.site == GroupSite::Floating && at && std::holds_alternative<place::Floating>(*at) &&
                             std::get<place::Floating>(*at).path.empty();
    if (may_move && c.drag_started && !memory_.get<drag::GroupDrag<P>>(drag::group_key(base_))) {
        const Edges src = root_window && view.window ? *view.window : view.rect;
        const ImVec2 press = ImGui::GetIO().MouseClickedPos[0];
        drag::GroupDrag<P> g{*view.panels, Rect{src[0], src[1], src[2] - src[0], src[3] - src[1]}, {press.x, press.y}, src,
                             root_window ? drag::GroupDrag<P>::Window : drag::GroupDrag<P>::Group, first};
        memory_.insert(drag::group_key(base_), std::move(g));
    }
    if (c.double_clicked && (view.site == GroupSite::Edge || root_window))
        actions.push_back(action::SetMinimized<P>{view.active, !view.minimized});
    const ImGuiID menu = imgui::im_id(derive_id(hid, "menu"));
    const bool keyed = ImGui::IsItemFocused() &&
                       (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space)));
    if (c.secondary || keyed) ImGui::OpenPopupEx(menu);
    if (ImGui::BeginPopupEx(menu, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        group_menu(view);
        ImGui::EndPopup();
    }
}

// The rectangle a floated panel or group starts from: 24 points right of and below where
// it was, kept inside the dock area.
inline Rect menu_float_rect(const Edges& source, const Edges& area, float width, float height) {
    const Edges r = clamp_float({source[0] + 24.0F, source[1] + 24.0F, source[0] + 24.0F + width, source[1] + 24.0F + height}, area);
    return {r[0], r[1], r[2] - r[0], r[3] - r[1]};
}

template <PanelType P>
void Renderer<P>::tab_menu(const P& panel, const Permissions& q, const Edges& source) {
    content_.panel_menu(panel);
    const auto [w, h] = float_size(panel, source[2] - source[0], source[3] - source[1]);
    if (q.can_move && q.can_float && ImGui::MenuItem(content_.action_label(style_.float_panel).c_str()))
        actions.push_back(action::Float<P>{panel, menu_float_rect(source, area, w, h)});
    if (q.can_move) {
        const auto to = stored_.move_targets(panel, [this](const P& x) { return content_.permissions(x); });
        if (auto picked = target_menu(style_.move_panel_to_group, to))
            actions.push_back(action::Move<P>{panel, *picked, placement::Tab<P>{}});
    }
    if (style_.close_entries && ImGui::MenuItem(content_.action_label(style_.close_panel).c_str(), nullptr, false, q.can_close))
        actions.push_back(action::Close<P>{panel});
    if (style_.close_others_entry && ImGui::MenuItem(content_.action_label(style_.close_others).c_str()))
        actions.push_back(action::CloseOthers<P>{panel});
}

template <PanelType P>
void Renderer<P>::group_menu(const GroupView<P>& view) {
    bool may_move = true;
    bool may_close = true;
    bool may_float = true;
    for (const auto& p : *view.panels) {
        const Permissions q = permissions(p);
        may_move = may_move && q.can_move;
        may_close = may_close && q.can_close;
        may_float = may_float && q.can_float;
    }
    const auto at = place(view.active);
    const bool root_window = view.site == GroupSite::Floating && at && std::holds_alternative<place::Floating>(*at) &&
                             std::get<place::Floating>(*at).path.empty();
    if (view.site == GroupSite::Edge || root_window) {
        const std::string& text = view.minimized ? style_.expand : style_.minimize;
        if (ImGui::MenuItem(content_.action_label(text).c_str()))
            actions.push_back(action::SetMinimized<P>{view.active, !view.minimized});
    }
    if (!root_window && ImGui::MenuItem(content_.action_label(style_.float_tab_group).c_str(), nullptr, false, may_move && may_float)) {
        const Edges& s = view.rect;
        actions.push_back(action::MoveGroup<P>{view.active, target::Float{menu_float_rect(s, area, s[2] - s[0], s[3] - s[1])}});
    }
    if (!locked && may_move) {
        if (auto picked = target_menu(style_.move_group_to, group_targets(*view.panels)))
            actions.push_back(action::MoveGroup<P>{view.active, target::At<P>{*picked, placement::Tab<P>{}}});
    }
    if (style_.close_entries &&
        ImGui::MenuItem(content_.action_label(style_.close_tab_group).c_str(), nullptr, false, may_close))
        actions.push_back(action::CloseGroup<P>{view.active});
}

// One representative panel per other group a group may move into, first in layout order.
template <PanelType P>
std::vector<P> Renderer<P>::group_targets(const std::vector<P>& panels) const {
    std::vector<P> out;
    if (panels.empty()) return out;
    std::vector<Place> seen;
    for (const auto& q : stored_.move_targets(panels.front(), [this](const P& x) { return content_.permissions(x); })) {
        if (std::find(panels.begin(), panels.end(), q) != panels.end()) continue;
        const auto at = place(q);
        if (!at || std::find(seen.begin(), seen.end(), *at) != seen.end()) continue;
        seen.push_back(*at);
        out.push_back(q);
    }
    return out;
}

// A sub-menu listing target panels; answers the one picked.
template <PanelType P>
std::optional<P> Renderer<P>::target_menu(const std::string& title, const std::vector<P>& targets) {
    if (targets.empty()) return std::nullopt;
    ImGui::SetNextWindowSizeConstraints({0.0F, 0.0F}, {1'000'000.0F, 360.0F});  // scrolls past 360 points
    if (!ImGui::BeginMenu(content_.action_label(title).c_str())) return std::nullopt;
    std::optional<P> picked;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(content_.label(targets[i], content_.logical_label(targets[i])).c_str())) picked = targets[i];
        ImGui::PopID();
    }
    ImGui::EndMenu();
    if (picked) ImGui::CloseCurrentPopup();
    return picked;
}

}  // namespace ostrel::ui::docking
