#pragma once
// Edge docks: columns from the window edge inwards, each with its bar (collapse button
// and column handle), its groups stacked by the column sizing, a width handle on its
// inner edge, and the drop places a drag may use. An iconic column shows one icon per
// panel instead of its groups. Included by renderer.hpp.

#include "ostrel/ui_imgui/renderer.hpp"

namespace ostrel::ui::docking {

template <PanelType P>
std::vector<float> Renderer<P>::column_widths(const std::vector<Column<P>>& columns, float room) const {
    node::Dock<P> d{Side::Start, columns};
    const auto limits = column_width_limits(d, style_, sizing_);
    std::vector<ColumnItem> items;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        if (c.iconic) {
            items.push_back({detail::iconic_extent(c.iconic_width, style_), std::nullopt});
        } else {
            items.push_back({std::clamp(c.width, limits[i].first, limits[i].second), limits[i].first});
        }
    }
    return fit_widths(items, room);
}

template <PanelType P>
void Renderer<P>::dock(Side side, const std::vector<Column<P>>& columns, const Edges& r, float room, const BoolPath&) {
    if (!drawable(r) || columns.empty()) return;
    imgui::fill(r, style_.background);
    const auto widths = column_widths(columns, std::fmin(room, r[2] - r[0]));
    const bool from_left = (side == Side::Start) != style_.mirrored;
    float edge = from_left ? r[0] : r[2];
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const float w = std::fmin(widths[i], from_left ? r[2] - edge : edge - r[0]);
        if (!(w > 0.0F)) break;
        const Edges cr = from_left ? Edges{edge, r[1], edge + w, r[3]} : Edges{edge - w, r[1], edge, r[3]};
        content_.column_rect(columns[i], cr, side == Side::End);
        column(columns[i], cr, side, {});
        // The inner edge of the column resizes it.
        const Edges handle = from_left ? Edges{cr[2] - 2.0F, cr[1], cr[2] + 2.0F, cr[3]} : Edges{cr[0] - 2.0F, cr[1], cr[0] + 2.0F, cr[3]};
        const auto& c = columns[i];
        if (!c.groups.empty() && !c.groups.front().panels.empty()) {
            const P& first = c.groups.front().panels.front();
            const Id hid = id("column-resize", first);
            const float moved = imgui::resize_handle(hid, handle, true, -1e6F, 1e6F, 0.0F, style_.accent);
            register_interaction(hid);
            if (moved != 0.0F) {
                const float grown = w + (from_left ? moved : -moved);
                if (c.iconic) {
                    actions.push_back(action::ResizeIconic<P>{first, std::clamp(grown, style_.iconic_width_min, style_.iconic_width_max)});
                } else {
                    actions.push_back(action::ResizeColumn<P>{first, std::clamp(grown, style_.min_group_height, SIZE_CAP)});
                }
            }
            // Drop places beside the column: a new column before or after it.
            const float band = std::fmin(8.0F, w / 4.0F);
            const Edges outer = from_left ? Edges{cr[0], cr[1], cr[0] + band, cr[3]} : Edges{cr[2] - band, cr[1], cr[2], cr[3]};
            const Edges inner = from_left ? Edges{cr[2] - band, cr[1], cr[2], cr[3]} : Edges{cr[0], cr[1], cr[0] + band, cr[3]};
            dock_drops.push_back({outer, outer, 1, c.groups.front().panels.front(), side, 0, i == 0});
            dock_drops.push_back({inner, inner, 1, c.groups.front().panels.front(), side, 1, false});
        }
        edge = from_left ? edge + w : edge - w;
    }
}

template <PanelType P>
void Renderer<P>::column(const Column<P>& c, const Edges& r, Side side, const BoolPath&) {
    const float bar_h = std::fmin(style_.column_header_height, r[3] - r[1]);
    const Edges bar{r[0], r[1], r[2], r[1] + bar_h};
    imgui::fill(bar, style_.tab_bar_fill);
    if (c.groups.empty() || c.groups.front().panels.empty()) return;
    const P& first = c.groups.front().panels.front();
    // Collapse button at the bar's inner end.
    const bool from_left = (side == Side::Start) != style_.mirrored;
    const Edges button = from_left ? Edges{std::fmax(bar[2] - bar_h, bar[0]), bar[1], bar[2], bar[3]}
                                   : Edges{bar[0], bar[1], std::fmin(bar[0] + bar_h, bar[2]), bar[3]};
    const Id bid = id("column-collapse", first);
    if (imgui::click_area(bid, button).clicked) actions.push_back(action::SetIconic<P>{first, !c.iconic});
    register_interaction(bid);
    imgui::centred_text(button, c.iconic ? ">" : "<", style_.weak_text);
    // The rest of the bar moves the whole column.
    const Edges handle = from_left ? Edges{bar[0], bar[1], button[0], bar[3]} : Edges{button[2], bar[1], bar[2], bar[3]};
    bool may_move = true;
    std::vector<P> panels;
    for (const auto& g : c.groups)
        for (const auto& p : g.panels) {
            panels.push_back(p);
            may_move = may_move && permissions(p).can_move;
        }
    if (drawable(handle)) {
        const Id hid = id("column-bar", first);
        const imgui::Click k = imgui::click_area(hid, handle);
        register_interaction(hid);
        if (may_move && k.drag_started && !memory_.get<drag::GroupDrag<P>>(drag::group_key(base_))) {
            const ImVec2 press = ImGui::GetIO().MouseClickedPos[0];
            memory_.insert(drag::group_key(base_),
                           drag::GroupDrag<P>{panels, Rect{r[0], r[1], r[2] - r[0], std::fmin(r[3] - r[1], 480.0F)},
                                              {press.x, press.y}, r, drag::GroupDrag<P>::Column, first});
        }
    }
    const Edges body{r[0], bar[3], r[2], r[3]};
    if (!drawable(body)) return;
    if (c.iconic) {
        iconic_column(c, body, from_left);
        return;
    }
    std::vector<GroupSize> sizes;
    for (const auto& g : c.groups) {
        float least = style_.min_group_height;
        for (const auto& p : g.panels) least = std::fmax(least, content_.limits(p).min_height);
        sizes.push_back({g.height, std::nullopt, least + style_.tab_bar_height, g.minimized});
    }
    const float gaps = style_.group_gap * static_cast<float>(c.groups.size() > 0 ? c.groups.size() - 1 : 0);
    const auto heights = group_heights(sizes, style_.tab_bar_height, std::fmax(body[3] - body[1] - gaps, 0.0F));
    // Handles between two open groups move their boundary; the new heights are stored.
    const auto rows = column_group_rows(c, 0, c.groups.size(), heights, style_, sizing_);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < c.groups.size() && i < heights.size(); ++i)
        if (!c.groups[i].minimized) open.push_back(i);
    float y = body[1];
    for (std::size_t i = 0; i < c.groups.size() && i < heights.size(); ++i) {
        const auto& g = c.groups[i];
        const float h = std::fmin(heights[i], body[3] - y);
        if (!(h > 0.0F) || g.panels.empty()) break;
        const auto j = static_cast<std::size_t>(std::find(open.begin(), open.end(), i) - open.begin());
        if (j + 1 < rows.size() && j + 1 < open.size()) {
            const Edges line{body[0], y + h, body[2], std::fmin(y + h + style_.group_gap, body[3])};
            const auto [lo, hi] = row_range(rows, j);
            const Id hid = id("group-resize", g.panels.front());
            const float moved = imgui::resize_handle(hid, line, false, rows[j].size + lo, rows[j].size + hi, rows[j].size, style_.accent);
            register_interaction(hid);
            if (moved != 0.0F) {
                const auto sizes = row_drag(rows, j, moved);
                for (std::size_t k = 0; k < rows.size() && k < open.size(); ++k)
                    if (sizes[k] != rows[k].size && !c.groups[open[k]].panels.empty())
                        actions.push_back(action::ResizeGroup<P>{c.groups[open[k]].panels.front(), std::clamp(sizes[k], 1.0F, SIZE_CAP)});
            }
        }
        const Edges gr{body[0], y, body[2], y + h};
        group(g.panels, std::min(g.active, g.panels.size() - 1), g.minimized, gr, GroupSite::Edge);
        const P& act = g.panels[std::min(g.active, g.panels.size() - 1)];
        const float band = std::fmin(6.0F, h / 4.0F);
        dock_drops.push_back({{gr[0], gr[1], gr[2], gr[1] + band}, {gr[0], gr[1] - 1, gr[2], gr[1] + 1}, 0, act, side, 0, false});
        dock_drops.push_back({{gr[0], gr[3] - band, gr[2], gr[3]}, {gr[0], gr[3] - 1, gr[2], gr[3] + 1}, 0, act, side, 1, false});
        y += h + style_.group_gap;
    }
}

inline Id flyout_key(Id base) { return derive_id(base, "flyout"); }

template <PanelType P>
void Renderer<P>::iconic_column(const Column<P>& c, const Edges& r, bool from_left) {
    if (content_.window_kind(c)) {
        content_.iconic_column(c, r, !from_left);
        return;
    }
    const auto open = memory_.get<P>(flyout_key(base_));
    const float size = style_.icon_size;
    float y = r[1] + 4.0F;
    for (const auto& g : c.groups) {
        for (const auto& p : g.panels) {
            if (y + size > r[3]) return;
            const float x = std::floor((r[0] + r[2] - size) / 2.0F);
            const Edges icon{x, y, x + size, y + size};
            const Id iid = id("icon", p);
            const imgui::Click k = imgui::click_area(iid, icon);
            register_interaction(iid);
            const std::string label = content_.logical_label(p);
            const bool selected = open && *open == p;
            if (selected || k.hovered) imgui::fill(icon, selected ? style_.active_fill : scaled(style_.active_fill, 0.5F));
            imgui::outline(icon, style_.border.color, 1.0F);
            imgui::centred_text(icon, label.empty() ? "?" : label.substr(0, 1), style_.text);
            if (k.hovered) ImGui::SetTooltip("%s", label.c_str());
            if (k.clicked) {
                if (selected) {
                    memory_.remove<P>(flyout_key(base_));
                } else {
                    memory_.insert(flyout_key(base_), p);
                }
            }
            if (selected && !g.panels.empty()) {
                const auto at = std::find(g.panels.begin(), g.panels.end(), p);
                const float w = std::clamp(g.flyout_width.value_or(240.0F), style_.min_group_height, 1'000'000.0F);
                const float top = std::clamp(r[1] + g.flyout_offset.value_or(0.0F), r[1], std::fmax(r[1], r[3] - style_.tab_bar_height));
                const Edges fr = from_left ? Edges{r[2], top, r[2] + w, r[3]} : Edges{r[0] - w, top, r[0], r[3]};
                flyout_ = Flyout{g.panels, static_cast<std::size_t>(at - g.panels.begin()), fr, r};
            }
            y += size + 4.0F;
        }
        y += 4.0F;
    }
}

// The open flyout above the dock; Escape or a press outside it and its column closes it.
template <PanelType P>
void Renderer<P>::flyout() {
    if (!flyout_) return;
    const Edges& r = flyout_->rect;
    const ImGuiIO& io = ImGui::GetIO();
    const bool outside = !ImGui::IsMouseHoveringRect({r[0], r[1]}, {r[2], r[3]}, false) &&
                         !ImGui::IsMouseHoveringRect({flyout_->column[0], flyout_->column[1]}, {flyout_->column[2], flyout_->column[3]}, false);
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)) || ((io.MouseClicked[0] || io.MouseClicked[1]) && outside)) {
        memory_.remove<P>(flyout_key(base_));
        return;
    }
    ImGui::SetNextWindowPos({r[0], r[1]}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({r[2] - r[0], r[3] - r[1]}, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0F);
    const std::string name = "##flyout" + std::to_string(base_);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar(2);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    imgui::fill(r, style_.window_fill);
    group(flyout_->panels, flyout_->active, false, r, GroupSite::Edge);
    ImGui::End();
}

}  // namespace ostrel::ui::docking
