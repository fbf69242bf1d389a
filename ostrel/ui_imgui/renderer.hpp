#pragma once
// Draws one docking layout for one frame of Dear ImGui: splits with draggable dividers,
// tab groups, stacks, edge docks and the floating windows inside the main window. Every
// gesture becomes a queued layout action (or a drag record in the dock's temporary
// memory); the layout itself never changes while it is drawn, and the caller applies the
// queued actions after the frame as one transaction. Paths in actions always address the
// stored layout, never the pruned tree the frame draws.

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/ui/docking/drag.hpp"
#include "ostrel/ui/docking/layout.hpp"
#include "ostrel/ui/docking/render/dock_sizing.hpp"
#include "ostrel/ui/docking/render/frame.hpp"
#include "ostrel/ui/docking/render/sizes.hpp"
#include "ostrel/ui/docking/render/style.hpp"
#include "ostrel/ui/docking/targets.hpp"
#include "ostrel/ui/memory.hpp"
#include "ostrel/ui_imgui/content.hpp"
#include "ostrel/ui_imgui/imgui_bridge.hpp"

namespace ostrel::ui::docking {

enum class GroupSite : std::uint8_t { Tree, Edge, Floating };

// A drawn group is the drop target it offers: its tabs, rectangle, strip, whether it
// takes splits and tabs, its strip direction and its active panel.
template <class P>
using DrawnGroup = targets::DropTarget<P>;

struct DrawnDivider {
    BoolPath path;
    Edges rect{};
    SplitAxis axis = SplitAxis::Horizontal;
};

template <class P>
struct GroupView {
    const std::vector<P>* panels;
    P active;
    Edges rect;
    GroupSite site;
    std::optional<Edges> window;  // the floating window's rectangle
    bool minimized = false;
};

// One floating window as drawn this frame, for drops that cross windows.
template <class P>
struct WindowHit {
    Edges rect{};
    std::vector<P> panels;
};

inline constexpr std::size_t MAX_DIVIDERS = 8192;
inline constexpr float DRAG_MIN = 2.0F;
inline constexpr float TITLE_HEIGHT = 14.0F;
inline constexpr float TITLE_STRIP = 4.0F;

template <PanelType P>
class Renderer {
public:
    struct WindowContext {
        P panel;
        Edges rect;
    };

    Renderer(const Layout<P>& stored, const FrameView<P>& view, const DockStyle& style, DockContent<P>& content, Id base,
             TempMemory& memory)
        : stored_(stored), view_(view), style_(style), content_(content), base_(base), memory_(memory),
          places_(stored.places()), sizing_{[this](const P& p) { return content_.limits(p); },
                                            [this](const P& p) { return content_.permissions(p); }},
          sizer_(style_, sizing_) {
        edge_areas = view.state.edge_areas;
    }

    bool locked = false;
    bool focus_lost = false;  // the window lost the system focus this frame
    Edges area{};  // the dock area; floating windows are kept inside it

    // Outputs of the frame.
    std::vector<Action<P>> actions;
    std::vector<DrawnGroup<P>> groups;  // in drawing order; also the frame's drop targets
    std::vector<DrawnDivider> dividers;
    std::vector<Id> interactions;
    std::unordered_map<Id, Edges> interaction_rects;
    std::vector<targets::DockDrop<P>> dock_drops;
    std::vector<WindowHit<P>> window_hits;
    std::optional<P> pressed;
    std::optional<P> hovered;
    // The four edge areas of the main tree, with the rectangles drawn this frame.
    std::optional<std::array<EdgeArea<P>, 4>> edge_areas;

    void node(const Node<P>& n, const Edges& r, BoolPath& path, const Node<P>& root, const Edges& root_rect);
    void contents(const P& panel, const Edges& r);
    std::vector<Action<P>> divider_actions(const Node<P>& root, const Edges& root_rect, const BoolPath& path, float m) const;
    bool group(const std::vector<P>& panels, std::size_t active, bool minimized, const Edges& r, GroupSite site);
    void dock(Side side, const std::vector<Column<P>>& columns, const Edges& r, float room, const BoolPath& path);
    void floating_windows();
    void flyout();
    // One representative panel per other group the group of `panels` may move into.
    std::vector<P> group_targets(const std::vector<P>& panels) const;
    void finish_drag();
    void finish_group_drag();

    Permissions permissions(const P& p) const {
        Permissions q = content_.permissions(p);
        if (locked) q.can_move = q.can_float = q.can_close = false;
        return q;
    }
    std::optional<Place> place(const P& p) const {
        auto it = places_.find(p);
        if (it == places_.end()) return std::nullopt;
        return it->second;
    }
    // Records the interaction area just made under `id`, once, with its rectangle.
    void register_interaction(Id id) {
        if (interactions.size() >= drag::MAX_OWNED || std::find(interactions.begin(), interactions.end(), id) != interactions.end())
            return;
        interactions.push_back(id);
        if (ImGui::GetItemID() == imgui::im_id(id)) {
            const ImVec2 a = ImGui::GetItemRectMin();
            const ImVec2 b = ImGui::GetItemRectMax();
            interaction_rects.emplace(id, Edges{a.x, a.y, b.x, b.y});
        }
    }
    Id id(std::string_view literal) const { return derive_id(base_, literal); }
    Id id(std::string_view literal, const P& p) const { return derive_id(id(literal), std::hash<P>{}(p)); }
    Id base() const { return base_; }
    TempMemory& memory() { return memory_; }
    const Layout<P>& stored() const { return stored_; }
    const DockStyle& style() const { return style_; }
    DockContent<P>& content() { return content_; }

    // The stored path of a split drawn at `drawn`.
    BoolPath layout_path(const BoolPath& drawn) const {
        return original_path(view_.state, window_ ? std::optional<P>(window_->panel) : std::nullopt, drawn);
    }
    std::optional<WindowContext> window_;

private:
    void split(const node::Split<P>& s, const Edges& r, BoolPath& path, const Node<P>& root, const Edges& root_rect);
    void split_beside_dock(const node::Split<P>& s, const Edges& r, BoolPath& path, const Node<P>& root,
                           const Edges& root_rect);
    void stack(const node::Stack<P>& s, const Edges& r);
    void tab(const P& panel, const Edges& r, bool active, const Edges& source, const GroupView<P>* view);
    void group_handle(const Edges& r, const GroupView<P>& view, bool may_move);
    void tab_menu(const P& panel, const Permissions& q, const Edges& source);
    void group_menu(const GroupView<P>& view);
    std::optional<P> target_menu(const std::string& title, const std::vector<P>& targets);
    void window_frame(const Floating<P>& w, std::size_t index);
    std::vector<float> column_widths(const std::vector<Column<P>>& columns, float room) const;
    void column(const Column<P>& c, const Edges& r, Side side, const BoolPath& path);
    void iconic_column(const Column<P>& c, const Edges& r, bool from_left);
    std::optional<targets::Proposal<P>> tab_proposal(const P& panel, targets::Pt p) const;
    std::optional<targets::Proposal<P>> edge_proposal(const std::vector<P>& dragged, targets::Pt p) const;
    std::optional<targets::Proposal<P>> dock_proposal(const std::vector<P>& dragged, targets::Pt p) const;
    // The size of a floating window made for the panel alone, torn from an area w × h.
    Size2 float_size(const P& panel, float w, float h) const;
    Edges float_rect(const P& panel, const drag::Drag<P>& d, targets::Pt p) const;
    bool accepts(const Action<P>& a) const;
    void paint_proposal(const targets::Proposal<P>& prop) const;
    void push_target(const std::vector<std::pair<P, Edges>>& tabs, const Edges& r, std::optional<Edges> header,
                     const P& active, bool splittable, bool joinable);

    // The open flyout of an iconic column, found while the column is drawn and drawn
    // above everything else afterwards.
    struct Flyout {
        std::vector<P> panels;
        std::size_t active;
        Edges rect;
        Edges column;
    };
    std::optional<Flyout> flyout_;

    const Layout<P>& stored_;
    const FrameView<P>& view_;
    const DockStyle& style_;
    DockContent<P>& content_;
    Id base_;
    TempMemory& memory_;
    std::unordered_map<P, Place> places_;
    SizingContent<P> sizing_;
    Sizer<P> sizer_;
};

// Within [0, 1,000,000] both ways with finite corners.
inline bool drawable(const Edges& r) { return targets::usable(r); }

template <PanelType P>
void Renderer<P>::node(const Node<P>& n, const Edges& r, BoolPath& path, const Node<P>& root, const Edges& root_rect) {
    if (!drawable(r)) return;
    if (!window_ && edge_areas) {
        for (auto& e : *edge_areas)
            if (e.path == path) e.rect = r;
    }
    if (const auto* t = n.tabs()) {
        group(t->panels, t->active, false, r, window_ ? GroupSite::Floating : GroupSite::Tree);
    } else if (const auto* st = n.stack()) {
        stack(*st, r);
    } else if (const auto* d = n.dock()) {
        dock(d->side, d->columns, r, r[2] - r[0], path);
    } else if (const auto* s = n.split()) {
        if (!s->first || !s->second) return;
        if (s->axis == SplitAxis::Horizontal && (s->first->dock() || s->second->dock())) {
            split_beside_dock(*s, r, path, root, root_rect);
        } else {
            split(*s, r, path, root, root_rect);
        }
    }
}

template <PanelType P>
void Renderer<P>::split_beside_dock(const node::Split<P>& s, const Edges& r, BoolPath& path, const Node<P>& root,
                                    const Edges& root_rect) {
    const bool dock_first = s.first->dock() != nullptr;
    const auto& d = dock_first ? *s.first->dock() : *s.second->dock();
    const Node<P>& other = dock_first ? *s.second : *s.first;
    const DockRects dr = dock_rects(d.side, d.columns, other, r, style_, sizing_);
    path.push_back(dock_first);
    node(other, dr.other, path, root, root_rect);
    path.back() = !dock_first;
    dock(d.side, d.columns, dr.dock, dr.room, path);
    path.pop_back();
}

template <PanelType P>
void Renderer<P>::split(const node::Split<P>& s, const Edges& r, BoolPath& path, const Node<P>& root, const Edges& root_rect) {
    auto laid = sizer_.split(s.axis, s.size, *s.first, *s.second, r);
    if (!laid) return;
    NodePath np(path.begin(), path.end());
    const auto [lo, hi] = sizer_.range(root, root_rect, np);
    const std::size_t before = dividers.size();
    path.push_back(false);
    node(*s.first, laid->first, path, root, root_rect);
    path.back() = true;
    node(*s.second, laid->second, path, root, root_rect);
    path.pop_back();
    content_.split_separator(laid->divider);
    if (s.axis == SplitAxis::Horizontal && window_ && content_.fixed_window_splits(window_->panel)) return;
    const BoolPath stored = layout_path(path);
    Id hid = window_ ? derive_id(id("window-split", window_->panel), imgui::path_hash(stored)) : derive_id(id("split"), imgui::path_hash(stored));
    const bool h = s.axis == SplitAxis::Horizontal;
    const float position = h ? laid->divider[0] : laid->divider[1];
    const float moved = imgui::resize_handle(hid, laid->divider, h, position + lo, position + hi, position, style_.accent);
    register_interaction(hid);
    if (moved != 0.0F)
        for (auto& a : divider_actions(root, root_rect, path, moved)) actions.push_back(std::move(a));
    // Grips where this divider meets a perpendicular one drawn inside a child.
    for (std::size_t i = before; i < dividers.size(); ++i) {
        const DrawnDivider cand = dividers[i];
        if (cand.axis == s.axis) continue;
        const Edges& a = laid->divider;
        const Edges g{cand.rect[0] - 1, cand.rect[1] - 1, cand.rect[2] + 1, cand.rect[3] + 1};
        if (g[0] > a[2] || a[0] > g[2] || g[1] > a[3] || a[1] > g[3]) continue;
        const float cx = h ? (a[0] + a[2]) / 2 : (cand.rect[0] + cand.rect[2]) / 2;
        const float cy = h ? (cand.rect[1] + cand.rect[3]) / 2 : (a[1] + a[3]) / 2;
        const float half = std::fmax(3.0F * style_.split_gap, 12.0F) / 2.0F;
        const Edges grip{std::fmax(cx - half, r[0]), std::fmax(cy - half, r[1]), std::fmin(cx + half, r[2]), std::fmin(cy + half, r[3])};
        const Id gid = derive_id(derive_id(id(window_ ? "window-intersection" : "intersection"), imgui::path_hash(stored)),
                                 imgui::path_hash(layout_path(cand.path)));
        const auto delta = imgui::drag_grip(gid, grip);
        register_interaction(gid);
        if (!delta) continue;
        auto first = divider_actions(root, root_rect, path, h ? (*delta)[0] : (*delta)[1]);
        auto second = divider_actions(root, root_rect, cand.path, h ? (*delta)[1] : (*delta)[0]);
        for (auto& x : first) actions.push_back(std::move(x));
        for (auto& x : second) actions.push_back(std::move(x));
    }
    if (dividers.size() < MAX_DIVIDERS) dividers.push_back({path, laid->divider, s.axis});
}

template <PanelType P>
std::vector<Action<P>> Renderer<P>::divider_actions(const Node<P>& root, const Edges& root_rect, const BoolPath& bpath,
                                                    float m) const {
    const NodePath path(bpath.begin(), bpath.end());
    auto chain = sizer_.chain(root, root_rect, path);
    if (!chain) return {};
    const Node<P>& n = *chain->back().first;
    const auto* s = n.split();
    if (s == nullptr) return {};
    auto c = sizer_.children(n, chain->back().second);
    if (!c) return {};
    const auto [lo, hi] = sizer_.range(root, root_rect, path);
    const float d = std::clamp(m, lo, hi);
    const float e1 = detail::extent_of(c->first_rect, s->axis);
    const float e2 = detail::extent_of(c->second_rect, s->axis);
    if (d == 0.0F || !std::isfinite(d) || !(e1 + e2 > 0.0F)) return {};
    std::vector<std::pair<NodePath, SplitSize>> out;
    const float ad = std::fabs(d);
    float t = 0.0F;
    float g1 = 0.0F;
    float g2 = 0.0F;
    if (d > 0) {
        t = std::fmin(ad, sizer_.travel(*c->second, c->second_rect, s->axis, Edge::Start).first);
        g1 = ad;
        g2 = -t;
    } else {
        t = std::fmin(ad, sizer_.travel(*c->first, c->first_rect, s->axis, Edge::End).first);
        g1 = -t;
        g2 = ad;
    }
    push_size(path, s->size.kind, out, e1 + g1, e1 + g1 + e2 + g2);
    auto child = [&](std::uint8_t step) {
        NodePath p = path;
        p.push_back(step);
        return p;
    };
    sizer_.follow(*c->first, c->first_rect, s->axis, Edge::End, child(0), out, g1);
    sizer_.follow(*c->second, c->second_rect, s->axis, Edge::Start, child(1), out, g2);
    float rest = ad - t;
    for (const auto& item : sizer_.line(*chain, path, s->axis)) {
        if (rest <= 0.0F) break;
        const auto& ch = item.children;
        const float f1 = detail::extent_of(ch.first_rect, s->axis);
        const float f2 = detail::extent_of(ch.second_rect, s->axis);
        const bool in_first = item.step == 0;
        const bool towards_other = (d > 0) == in_first;
        const NodePath at(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(item.depth));
        auto sub = [&](std::uint8_t step) {
            NodePath p = at;
            p.push_back(step);
            return p;
        };
        float n1 = f1;
        float n2 = f2;
        if (towards_other) {
            const Node<P>& other = in_first ? *ch.second : *ch.first;
            const auto& orect = in_first ? ch.second_rect : ch.first_rect;
            const float give = std::fmin(rest, sizer_.travel(other, orect, s->axis, in_first ? Edge::Start : Edge::End).first);
            (in_first ? n1 : n2) += rest;
            (in_first ? n2 : n1) -= give;
            sizer_.follow(other, orect, s->axis, in_first ? Edge::Start : Edge::End, sub(in_first ? 1 : 0), out, -give);
            rest -= give;
        } else {
            (in_first ? n1 : n2) += rest;
        }
        const auto* es = chain->at(item.depth).first->split();
        push_size(at, es->size.kind, out, n1, n1 + n2);
    }
    std::vector<Action<P>> acts;
    for (auto& [p, size] : out) {
        const BoolPath stored = layout_path(BoolPath(p.begin(), p.end()));
        if (window_) {
            acts.push_back(action::ResizeWindowSplit<P>{window_->panel, stored, size});
        } else {
            acts.push_back(action::ResizeSplit{stored, size});
        }
    }
    return acts;
}

template <PanelType P>
void Renderer<P>::stack(const node::Stack<P>& s, const Edges& r) {
    const std::size_t n = s.entries.size();
    const float height = r[3] - r[1];
    const float hh = std::fmin(style_.tab_bar_height, height / static_cast<float>(std::max<std::size_t>(n, 1)));
    const float avail = std::fmax(height - std::fmin(static_cast<float>(n) * style_.tab_bar_height, height), 0.0F);
    double total = 0.0;
    for (const auto& e : s.entries)
        if (e.open) total += std::fmax(e.height.value_or(style_.min_group_height), 1.0F);
    float y = r[1];
    std::vector<std::pair<P, Edges>> lines;
    for (const auto& e : s.entries) {
        const double weight = std::fmax(e.height.value_or(style_.min_group_height), 1.0F);
        const float share = total > 0.0 && e.open ? static_cast<float>(weight * avail / total) : 0.0F;
        const float bottom = std::fmin(y + hh + share, r[3]);
        const Edges header{r[0], y, r[2], std::fmin(y + hh, bottom)};
        const Edges entry{r[0], y, r[2], bottom};
        const Edges button = style_.mirrored ? Edges{r[0], header[1], std::fmin(r[0] + 18, r[2]), header[3]}
                                             : Edges{std::fmax(r[2] - 18, r[0]), header[1], r[2], header[3]};
        const Id bid = id("collapse", e.panel);
        // Made before the header row under it, so that it takes the pointer first.
        if (imgui::click_area(bid, button).clicked) actions.push_back(action::SetStackOpen<P>{e.panel, !e.open});
        tab(e.panel, header, e.open, entry, nullptr);
        imgui::centred_text(button, e.open ? imgui::glyph_or("\u2212", "-") : "+", style_.text);
        register_interaction(bid);
        if (e.open) contents(e.panel, {r[0], header[3], r[2], bottom});
        const Permissions q = content_.permissions(e.panel);
        push_target({{e.panel, header}}, entry, header, e.panel, q.takes_splits, q.takes_tabs);
        if (avail > 0.0F && e.open) lines.emplace_back(e.panel, Edges{r[0], std::fmax(bottom - 1, r[1]), r[2], std::fmin(bottom + 1, r[3])});
        y = bottom;
    }
    // Handles under every open entry but the last move the boundary between two rows.
    const float scale = total > 0.0 ? static_cast<float>(avail / total) : 0.0F;
    const auto rows = stack_rows(s, scale, style_, sizing_);
    std::vector<P> open;
    for (const auto& e : s.entries)
        if (e.open) open.push_back(e.panel);
    for (const auto& [panel, line] : lines) {
        const auto j = static_cast<std::size_t>(std::find(open.begin(), open.end(), panel) - open.begin());
        if (j + 1 >= rows.size()) continue;
        const auto [lo, hi] = row_range(rows, j);
        const Id hid = id("stack-resize", panel);
        const float moved = imgui::resize_handle(hid, line, false, rows[j].size + lo, rows[j].size + hi, rows[j].size, style_.accent);
        register_interaction(hid);
        if (moved == 0.0F || !(scale > 0.0F)) continue;
        const auto sizes = row_drag(rows, j, moved);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (sizes[i] != rows[i].size)
                actions.push_back(action::ResizeStack<P>{open[i], std::clamp(sizes[i] / scale, 1.0F, SIZE_CAP)});
    }
}

template <PanelType P>
void Renderer<P>::contents(const P& panel, const Edges& r) {
    if (!drawable(r)) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled({r[0], r[1]}, {r[2], r[3]}, imgui::color(style_.background));
    ImGui::SetCursorScreenPos({r[0], r[1]});
    const ImGuiID child = imgui::im_id(id("body", panel));
    ImGui::BeginChild(child, {r[2] - r[0], r[3] - r[1]}, false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    content_.body(panel, r);
    ImGui::EndChild();
    const ImGuiIO& io = ImGui::GetIO();
    const bool over = ImGui::IsMouseHoveringRect({r[0], r[1]}, {r[2], r[3]}) && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
    if (over) {
        hovered = panel;
        if (io.MouseClicked[0] || io.MouseClicked[1] || io.MouseClicked[2]) pressed = panel;
    }
}

}  // namespace ostrel::ui::docking

#include "ostrel/ui_imgui/group_draw.hpp"
#include "ostrel/ui_imgui/dock_draw.hpp"
#include "ostrel/ui_imgui/floating_draw.hpp"
#include "ostrel/ui_imgui/drag_finish.hpp"
