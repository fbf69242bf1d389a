#pragma once
// Floating windows drawn inside the main window: each is a toolkit window of its own at
// the layout's rectangle, with a title bar that moves it (live, one action per frame),
// minimizes it on a double click and closes it, a grip that resizes it, and its tree
// below. Included by renderer.hpp.

#include <string>

#include "ostrel/ui_imgui/renderer.hpp"

namespace ostrel::ui::docking {

template <PanelType P>
void Renderer<P>::floating_windows() {
    const auto& list = view_.layout().floating;
    for (std::size_t i = 0; i < list.size(); ++i) window_frame(list[i], i);
}

inline Edges rect_edges(const Rect& r) { return {r[0], r[1], r[0] + r[2], r[1] + r[3]}; }
inline Rect edges_rect(const Edges& e) { return {e[0], e[1], e[2] - e[0], e[3] - e[1]}; }

template <PanelType P>
void Renderer<P>::window_frame(const Floating<P>& w, std::size_t) {
    const std::vector<P> panels = tree_panels(w.root);
    if (panels.empty()) return;
    const P first = panels.front();
    bool movable = true;
    bool closable = true;
    for (const auto& p : panels) {
        const Permissions q = permissions(p);
        movable = movable && q.can_move;
        closable = closable && q.can_close;
    }
    Edges r = rect_edges(w.rect);
    const float strip = movable ? TITLE_STRIP : 0.0F;
    if (w.minimized) r[3] = std::fmin(r[3], r[1] + TITLE_HEIGHT + strip + (w.root.tabs() ? style_.tab_bar_height : 0.0F));
    if (!drawable(r)) return;
    window_hits.push_back({r, panels});
    ImGui::SetNextWindowPos({r[0], r[1]}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({r[2] - r[0], r[3] - r[1]}, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0F);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0F);
    const std::string name = "##floating" + std::to_string(id("floating", first));
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar(3);
    imgui::fill(r, style_.window_fill);
    const Edges title{r[0], r[1] + strip, r[2], std::fmin(r[1] + strip + TITLE_HEIGHT, r[3])};
    imgui::fill(title, style_.tab_bar_fill);
    Edges move_area = title;
    if (closable && style_.window_close_button) {
        const Edges close{std::fmax(title[2] - TITLE_HEIGHT, title[0]), title[1], title[2], title[3]};
        move_area[2] = close[0];
        const Id cid = id("close-window", first);
        const imgui::Click c = imgui::click_area(cid, close);
        register_interaction(cid);
        if (c.hovered) imgui::fill(close, style_.active_fill);
        imgui::centred_text(close, "x", style_.weak_text);
        if (c.clicked) actions.push_back(action::CloseWindow<P>{first});
    }
    const Id mid = id("move-group", first);
    const imgui::Click m = imgui::click_area(mid, move_area);
    register_interaction(mid);
    imgui::boxed_text(move_area, content_.logical_label(first), style_.weak_text, 4.0F, style_.mirrored);
    if (m.double_clicked) actions.push_back(action::SetMinimized<P>{first, !w.minimized});
    auto stored_drag = memory_.get<drag::GroupDrag<P>>(drag::group_key(base_));
    if (movable && m.drag_started && !stored_drag) {
        const ImVec2 press = ImGui::GetIO().MouseClickedPos[0];
        stored_drag = drag::GroupDrag<P>{panels, w.rect, {press.x, press.y}, rect_edges(w.rect), drag::GroupDrag<P>::Window, first};
        memory_.insert(drag::group_key(base_), *stored_drag);
    }
    if (m.drag_started && stored_drag && stored_drag->kind == drag::GroupDrag<P>::Window && stored_drag->first == first &&
        !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
        const ImVec2 p = ImGui::GetIO().MousePos;
        const Edges& s = stored_drag->source;
        const Edges moved{s[0] + p.x - stored_drag->grab[0], s[1] + p.y - stored_drag->grab[1], s[2] + p.x - stored_drag->grab[0],
                          s[3] + p.y - stored_drag->grab[1]};
        const Rect to = edges_rect(clamp_float(moved, area));
        if (to != w.rect) actions.push_back(action::MoveFloating<P>{first, to});
    }
    const Edges body{r[0], title[3], r[2], r[3]};
    const auto saved = window_;
    window_ = WindowContext{first, r};
    BoolPath path;
    if (!w.minimized || w.root.tabs()) node(w.root, body, path, w.root, body);
    window_ = saved;
    if (movable && !w.minimized) {
        const Edges grip{std::fmax(r[2] - 12.0F, r[0]), std::fmax(r[3] - 12.0F, r[1]), r[2], r[3]};
        const Id gid = id("resize-window", first);
        if (auto d = imgui::drag_grip(gid, grip)) {
            const SizeLimits l = node_limits(w.root, style_, sizing_);
            const bool fixed = content_.fixed_width(first);
            const float nw = fixed ? w.rect[2] : std::clamp(w.rect[2] + (*d)[0], std::fmax(l.min_width, 1.0F), SIZE_CAP);
            const float nh = std::clamp(w.rect[3] + (*d)[1], std::fmax(l.min_height + TITLE_HEIGHT + strip, 1.0F), SIZE_CAP);
            actions.push_back(action::MoveFloating<P>{first, Rect{w.rect[0], w.rect[1], nw, nh}});
        }
        register_interaction(gid);
        ImGui::GetWindowDrawList()->AddTriangleFilled({grip[2], grip[1]}, {grip[2], grip[3]}, {grip[0], grip[3]},
                                                      imgui::color_scaled(style_.border.color, 1.0F));
    }
    imgui::outline(r, style_.window_border.color, std::fmax(style_.window_border.width, 1.0F));
    ImGui::End();
}

}  // namespace ostrel::ui::docking
