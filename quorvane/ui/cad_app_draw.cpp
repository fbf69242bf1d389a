// One frame of the least interface: menu bar, canvas, command line, status bar.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <chrono>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/line_raster.hpp"
#include "quorvane/ui/cad_app.hpp"

namespace quorvane::ui {
namespace {

constexpr float COMMAND_LINE_HEIGHT = 120.0f;
constexpr float STATUS_HEIGHT = 24.0f;

ImU32 rgb(int r, int g, int b) { return IM_COL32(r, g, b, 255); }

}  // namespace

void CadApp::draw(WindowOps& window) {
    const auto started = std::chrono::steady_clock::now();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->WorkPos);
    ImGui::SetNextWindowSize(vp->WorkSize);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                   (in_window_menu ? ImGuiWindowFlags_MenuBar : 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("Tirvano", nullptr, flags);
    ImGui::PopStyleVar();
    if (in_window_menu) draw_menu(window);
    draw_canvas();
    draw_command_line();
    draw_status_bar();
    ImGui::End();
    last_frame_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void CadApp::draw_menu(WindowOps& window) {
    if (!ImGui::BeginMenuBar()) return;
    if (ImGui::BeginMenu("File")) {
        if (ImGui::MenuItem("New")) (void)run("new", nlohmann::json::object());
        if (ImGui::MenuItem("Sample drawing")) (void)run("ui.sample", nlohmann::json::object());
        ImGui::Separator();
        if (ImGui::MenuItem("Quit")) window.close();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Draw")) {
        if (ImGui::MenuItem("Line")) (void)cmdline_or("line");
        ImGui::EndMenu();
    }
    ImGui::EndMenuBar();
}

void CadApp::draw_canvas() {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 size(avail.x, std::max(1.0f, avail.y - COMMAND_LINE_HEIGHT - STATUS_HEIGHT));
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("canvas", size);
    canvas_rect = Rect{p0.x, p0.y, p0.x + size.x, p0.y + size.y};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(p0, ImVec2(p0.x + size.x, p0.y + size.y), rgb(33, 40, 48));
    const engine::DocState* doc = session.active();
    if (doc == nullptr) return;
    if (canvas_for_ != doc->drawing) {
        canvas_for_ = doc->drawing;
        canvas_strokes_ = render::model_strokes(*doc->drawing);
    }
    const auto& strokes = canvas_strokes_;
    geom::Bounds2 box;
    for (const auto& s : strokes)
        for (const auto& p : s) box.extend(p);
    const auto view = render::RasterView::fit(box, static_cast<std::uint32_t>(size.x),
                                              static_cast<std::uint32_t>(size.y), 0.05);
    dl->PushClipRect(p0, ImVec2(p0.x + size.x, p0.y + size.y), true);
    for (const auto& s : strokes)
        for (std::size_t i = 1; i < s.size(); ++i) {
            const auto a = view.to_pixel(s[i - 1]), b = view.to_pixel(s[i]);
            dl->AddLine(ImVec2(p0.x + static_cast<float>(a.x), p0.y + static_cast<float>(a.y)),
                        ImVec2(p0.x + static_cast<float>(b.x), p0.y + static_cast<float>(b.y)), rgb(230, 230, 230));
        }
    dl->PopClipRect();
}

void CadApp::draw_command_line() {
    ImGui::BeginChild("cmdline", ImVec2(0, COMMAND_LINE_HEIGHT), true);
    const auto& history = session.history();
    const std::size_t shown = history_expanded ? 20 : 4;
    for (std::size_t i = history.size() > shown ? history.size() - shown : 0; i < history.size(); ++i)
        ImGui::TextUnformatted(history[i].c_str());
    ImGui::TextUnformatted(session.prompt_text().c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputText("##cmd", &cmdline_buffer, ImGuiInputTextFlags_EnterReturnsTrue)) {
        const std::string line = std::move(cmdline_buffer);
        cmdline_buffer.clear();
        (void)cmdline_or(line);
        ImGui::SetKeyboardFocusHere(-1);
    }
    ImGui::EndChild();
}

void CadApp::draw_status_bar() {
    const engine::DocState* doc = session.active();
    const std::string text = status.empty() ? (doc != nullptr ? doc->title : std::string("Ready")) : status;
    ImGui::TextUnformatted(text.c_str());
}

}  // namespace quorvane::ui
