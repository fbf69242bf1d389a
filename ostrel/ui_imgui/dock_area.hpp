#pragma once
// The dock area of one frame: builds the frame view of a workspace's layout, draws the
// main tree in a host window over the given rectangle and the floating windows above
// it, ends the drags, and applies the queued actions to the workspace as one
// transaction. The drag records and the other values kept between frames live in the
// area's own typed per-id memory.

#include <imgui.h>

#include <string>

#include "ostrel/ui/docking/hits.hpp"
#include "ostrel/ui/docking/workspace.hpp"
#include "ostrel/ui/focus.hpp"
#include "ostrel/ui_imgui/renderer.hpp"

namespace ostrel::ui::docking {

template <class P>
struct FrameOutcome {
    std::vector<Action<P>> actions;
    std::optional<LayoutError> refused;
    std::optional<P> pressed;
    std::optional<P> hovered;
};

template <PanelType P>
class DockArea {
public:
    explicit DockArea(std::string_view name = "quorvane-docking") : base_(derive_id(0, name)) {}

    TempMemory memory;

    // `focused`: whether the main window has the system focus (from the window events).
    FrameOutcome<P> show(Workspace<P>& ws, DockContent<P>& content, const DockStyle& style, const Edges& rect, bool focused) {
        auto perms = [&content](const P& p) { return content.permissions(p); };
        const FrameView<P> view = frame_view<P>(ws.layout, std::nullopt, PanelFilter<P>{}, perms, true);
        Renderer<P> r(ws.layout, view, style, content, base_, memory);
        r.locked = ws.locked;
        r.area = rect;
        r.focus_lost = focus::lost(memory, 0, static_cast<std::uint64_t>(ImGui::GetFrameCount()), focused);
        ImGui::SetNextWindowPos({rect[0], rect[1]}, ImGuiCond_Always);
        ImGui::SetNextWindowSize({rect[2] - rect[0], rect[3] - rect[1]}, ImGuiCond_Always);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0F);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0F);
        const std::string host = "##dock-area" + std::to_string(base_);
        ImGui::Begin(host.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground);
        ImGui::PopStyleVar(3);
        if (view.layout().root) {
            BoolPath path;
            r.node(*view.layout().root, rect, path, *view.layout().root, rect);
        }
        ImGui::End();
        r.floating_windows();
        r.flyout();
        r.finish_drag();
        r.finish_group_drag();
        memory.insert(derive_id(base_, "owned-interactions"), r.interactions);
        hits::record<P>(memory, base_, ws.layout, r.interactions, [&r](Id id) -> std::optional<Edges> {
            auto it = r.interaction_rects.find(id);
            if (it == r.interaction_rects.end()) return std::nullopt;
            return it->second;
        });
        FrameOutcome<P> out{r.actions, std::nullopt, r.pressed, r.hovered};
        if (!r.actions.empty()) {
            if (auto applied = ws.apply_all(r.actions, ws.locked_view(perms)); !applied) out.refused = applied.error();
        }
        return out;
    }

    Id base() const { return base_; }
    bool dragging() const { return drag::is_dragging<P>(memory, base_); }

private:
    Id base_;
};

}  // namespace ostrel::ui::docking
