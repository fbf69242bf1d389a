// The dock area of one frame: repairs a workspace that cannot be used, draws the
// panels through the docking library with the application's panel content, and
// applies the frame's layout actions one at a time through the dock command, so a
// drag obeys exactly the rules of a typed dock command.
#include <imgui.h>

#include <fmt/format.h>

#include <cmath>

#include "ostrel/ui/docking/action_json.hpp"
#include "ostrel/ui_imgui/dock_area.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/docking/dock_area.hpp"
#include "quorvane/ui/docking/dock_ops.hpp"

namespace quorvane::ui::docking {
namespace {

using nlohmann::json;

class Panels final : public od::DockContent<Panel> {
public:
    explicit Panels(CadApp& app) : app_(app) {}

    void body(const Panel& p, const od::Edges& r) override {
        ImGui::SetCursorScreenPos({r[0], r[1]});
        ImGui::BeginChild(fmt::format("dock-{}", name_of(p)).c_str(), {r[2] - r[0], r[3] - r[1]}, false,
                          p == Panel::Canvas ? ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse : 0);
        if (p == Panel::Canvas) app_.draw_canvas_panel();
        else app_.draw_placeholder(label_of(p));
        ImGui::EndChild();
    }
    std::string logical_label(const Panel& p) override { return std::string(label_of(p)); }
    od::Permissions permissions(const Panel& p) override { return docking::permissions(p); }
    od::SizeLimits limits(const Panel& p) override { return docking::limits(p); }
    std::optional<std::array<float, 3>> dock_heights(const Panel& p) override { return docking::dock_heights(p); }

private:
    CadApp& app_;
};

od::Color32 color(ImVec4 v) {
    auto ch = [](float x) { return static_cast<std::uint8_t>(std::clamp(x, 0.0F, 1.0F) * 255.0F + 0.5F); };
    return {ch(v.x * v.w), ch(v.y * v.w), ch(v.z * v.w), ch(v.w)};
}

od::DockStyle style() {
    const ImGuiStyle& s = ImGui::GetStyle();
    od::Visuals v;
    v.noninteractive_border = {1.0F, color(s.Colors[ImGuiCol_Border])};
    v.window_stroke = {1.0F, color(s.Colors[ImGuiCol_Border])};
    v.panel_fill = color(s.Colors[ImGuiCol_WindowBg]);
    v.extreme_bg = color(s.Colors[ImGuiCol_TitleBg]);
    v.active_bg_fill = color(s.Colors[ImGuiCol_TabActive]);
    v.text = color(s.Colors[ImGuiCol_Text]);
    v.selection = color(s.Colors[ImGuiCol_CheckMark]);
    v.window_fill = color(s.Colors[ImGuiCol_PopupBg]);
    od::DockStyle out = od::DockStyle::from_visuals(v);
    out.body_zone_sides = {false, false, false, false};
    out.dock_on_drop = false;
    return out;
}

od::DockArea<Panel>& area() {
    static od::DockArea<Panel> a("quorvane-docking");
    return a;
}

float round32(float x) { return std::round(x * 32.0F) / 32.0F; }

}  // namespace

void show(CadApp& app, float x0, float y0, float x1, float y1) {
    Workspace repaired = app.ui_state.docking;
    Done usable = validate(repaired);
    if (usable) usable = sync(repaired, app.ui_state.show_toolsets, app.ui_state.show_palettes);
    if (!usable) {
        app.set_status(fmt::format("Panel layout could not be restored: {}", usable.error()));
        repaired = default_workspace();
        (void)sync(repaired, app.ui_state.show_toolsets, app.ui_state.show_palettes);
    }
    app.ui_state.docking = repaired;
    app.pending_dock_focus.reset();
    const od::Edges rect{round32(x0), round32(y0), round32(x1), round32(y1)};
    const bool drawable = std::isfinite(rect[0]) && std::isfinite(rect[1]) && std::isfinite(rect[2]) &&
                          std::isfinite(rect[3]) && rect[2] - rect[0] > 0 && rect[3] - rect[1] > 0 &&
                          rect[2] - rect[0] <= 1'000'000 && rect[3] - rect[1] <= 1'000'000 && repaired.layout.validate();
    if (!drawable) return;
    Panels content(app);
    Workspace drawn = repaired;
    const bool blocked = (app.closing && app.closing->asking) || app.save_loss || !app.recovery.empty();
    auto out = area().show(drawn, content, style(), rect, !blocked);
    if (blocked) return;
    // The bodies may have changed the workspace; then the frame's drags are stale.
    if (!(app.ui_state.docking == repaired)) return;
    for (const auto& a : out.actions) {
        auto r = app.dock_command(false, json{{"action", od::write_action<Panel>(a)}});
        if (!r) app.set_status(fmt::format("Panel move was not applied: {}", r.error()));
    }
}

}  // namespace quorvane::ui::docking

namespace quorvane::ui {

Outcome CadApp::dock_command(bool reset, const nlohmann::json& args) {
    return docking::command({ui_state.docking, ui_state.show_toolsets, ui_state.show_palettes, pending_dock_focus}, reset, args);
}

}  // namespace quorvane::ui
