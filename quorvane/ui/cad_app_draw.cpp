// One frame of the window: the in-window menu bar, the dock area (or the start page
// when no drawing is open), the status bar, then the notices and prompts over them.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <chrono>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/line_raster.hpp"
#include "quorvane/ui/autosave_front.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/docking/dock_area.hpp"
#include "quorvane/ui/fault.hpp"

namespace quorvane::ui {
namespace {

constexpr float COMMAND_LINE_HEIGHT = 110.0F;
constexpr float STATUS_HEIGHT = 24.0F;
constexpr double STATUS_SHOWN_MS = 5000;

ImU32 rgb(int r, int g, int b) { return IM_COL32(r, g, b, 255); }
const ImVec4 MUTED{0.79F, 0.82F, 0.88F, 1.0F};
const ImVec4 ACCENT{0.17F, 0.76F, 0.71F, 1.0F};

// Opens a modal this frame and every frame after, so that it shows at once.
bool begin_instant_modal(const char* id, float width) {
    ImGui::OpenPopup(id);
    ImGui::SetNextWindowSize({width + 16.0F, 0.0F});
    return ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoTitleBar);
}

// Buttons laid out right to left, recommended first (rightmost); Escape answers the last.
int button_row(std::initializer_list<const char*> labels, float min_width) {
    int clicked = -1;
    const float width = ImGui::GetContentRegionAvail().x;
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    float x = width;
    int i = 0;
    for (const char* label : labels) {
        const float w = std::max(min_width, ImGui::CalcTextSize(label).x + 16.0F);
        x -= w;
        ImGui::SetCursorPosX(x);
        if (i == 0) ImGui::PushStyleColor(ImGuiCol_Button, ACCENT);
        if (ImGui::Button(label, {w, 22.0F})) clicked = i;
        if (i == 0) ImGui::PopStyleColor();
        ImGui::SameLine();
        x -= gap;
        ++i;
    }
    ImGui::NewLine();
    return clicked;
}

bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

void notice_window(const char* title, float top) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos({vp->WorkPos.x + vp->WorkSize.x * 0.5F, vp->WorkPos.y + top}, ImGuiCond_Always, {0.5F, 0.0F});
    ImGui::SetNextWindowSize({456.0F, 0.0F});
    ImGui::Begin(title, nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
}

void details(const std::string& message) {
    if (ImGui::CollapsingHeader("Details")) {
        ImGui::PushStyleColor(ImGuiCol_Text, MUTED);
        ImGui::TextWrapped("%s", message.c_str());
        if (auto last = fault::report::last()) ImGui::TextWrapped("Report: %s", last->string().c_str());
        ImGui::PopStyleColor();
    }
}

}  // namespace

void CadApp::draw(WindowOps& window) {
    const double started = monotonic_ms();
    apply_bar_requests();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const ImGuiWindowFlags strip = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;
    // The menu bar on top, the status bar at the bottom, and the panels between them:
    // three windows side by side, so none covers another.
    const float menu_h = ImGui::GetFrameHeight();
    draw_menu(window);
    const float top = vp->Pos.y + menu_h;
    const float bottom = std::max(top, vp->Pos.y + vp->Size.y - STATUS_HEIGHT);
    ImGui::SetNextWindowPos({vp->Pos.x, bottom});
    ImGui::SetNextWindowSize({vp->Size.x, STATUS_HEIGHT});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
    ImGui::Begin("qv_status", nullptr, strip);
    ImGui::PopStyleVar();
    draw_status_bar();
    ImGui::End();
    const bool drawing_shown = !session.documents().empty() && !ui_state.start_tab;
    if (drawing_shown) {
        docking::show(*this, vp->Pos.x, top, vp->Pos.x + vp->Size.x, bottom);
    } else {
        ImGui::SetNextWindowPos({vp->Pos.x, top});
        ImGui::SetNextWindowSize({vp->Size.x, bottom - top});
        ImGui::Begin("qv_start_page", nullptr, strip);
        draw_start_page();
        ImGui::End();
    }
    draw_notices(window);
    draw_ms = monotonic_ms() - started;
}

void CadApp::draw_menu(WindowOps& window) {
    if (!ImGui::BeginMainMenuBar()) return;
    if (ImGui::BeginMenu("File")) {
        if (ImGui::MenuItem("New")) (void)run("new", nlohmann::json::object());
        if (ImGui::MenuItem("Open...")) (void)run("open", nlohmann::json(nullptr));
        if (ImGui::MenuItem("Save")) (void)run("qsave", nlohmann::json(nullptr));
        if (ImGui::MenuItem("Save As...")) (void)run("ui.saveas", nlohmann::json(nullptr));
        if (ImGui::MenuItem("Close")) (void)run("close", nlohmann::json(nullptr));
        if (ImGui::MenuItem("Sample drawing")) (void)run("ui.sample", nlohmann::json::object());
        if (!ui_state.recent_files.empty() && ImGui::BeginMenu("Recent")) {
            for (const auto& path : ui_state.recent_files)
                if (ImGui::MenuItem(path.c_str())) open_path(path);
            ImGui::EndMenu();
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Quit")) window.close();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Window")) {
        for (std::size_t i = 0; i < docking::PANEL_COUNT; ++i) {
            const auto p = static_cast<docking::Panel>(i);
            if (p == docking::Panel::Canvas) continue;
            if (ImGui::MenuItem(std::string(docking::label_of(p)).c_str(), nullptr, ui_state.docking.layout.contains(p)))
                (void)dock_command(false, {{"operation", ui_state.docking.layout.contains(p) ? "close" : "open"},
                                           {"panel", std::string(docking::name_of(p))}});
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Reset panels")) (void)dock_command(true, nullptr);
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
}

void CadApp::draw_start_page() {
    ImGui::SetCursorPos({24.0F, 48.0F});
    ImGui::TextUnformatted("Start");
    ImGui::SetCursorPosX(24.0F);
    if (ImGui::Button("New drawing")) (void)run("new", nlohmann::json::object());
    for (const auto& path : ui_state.recent_files) {
        ImGui::SetCursorPosX(24.0F);
        if (ImGui::Selectable(path.c_str())) open_path(path);
    }
}

void CadApp::draw_placeholder(std::string_view label) {
    ImGui::SetCursorPos({8.0F, 8.0F});
    ImGui::PushStyleColor(ImGuiCol_Text, MUTED);
    ImGui::TextWrapped("%s", fmt::format("{}: this panel comes with a later version.", label).c_str());
    ImGui::PopStyleColor();
}

void CadApp::draw_canvas_panel() {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 size(avail.x, std::max(1.0F, avail.y - COMMAND_LINE_HEIGHT));
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("canvas", size);
    canvas_rect = Rect{p0.x, p0.y, p0.x + size.x, p0.y + size.y};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(p0, ImVec2(p0.x + size.x, p0.y + size.y), rgb(0x22, 0x28, 0x2F));
    if (const engine::DocState* doc = session.active()) {
        if (canvas_for_ != doc->drawing) {
            canvas_for_ = doc->drawing;
            canvas_strokes_ = render::model_strokes(*doc->drawing);
        }
        geom::Bounds2 box;
        for (const auto& s : canvas_strokes_)
            for (const auto& p : s) box.extend(p);
        const auto view = render::RasterView::fit(box, static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y), 0.05);
        dl->PushClipRect(p0, ImVec2(p0.x + size.x, p0.y + size.y), true);
        for (const auto& s : canvas_strokes_)
            for (std::size_t i = 1; i < s.size(); ++i) {
                const auto a = view.to_pixel(s[i - 1]), b = view.to_pixel(s[i]);
                dl->AddLine(ImVec2(p0.x + static_cast<float>(a.x), p0.y + static_cast<float>(a.y)),
                            ImVec2(p0.x + static_cast<float>(b.x), p0.y + static_cast<float>(b.y)), rgb(230, 230, 230));
            }
        dl->PopClipRect();
    }
    zoom_extents_pending = false;
    ImGui::BeginChild("cmdline", ImVec2(0, COMMAND_LINE_HEIGHT), true);
    const auto& history = session.history();
    const std::size_t shown = history_expanded ? 20 : 3;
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
    const bool fresh = !status.empty() && monotonic_ms() - status_ms < STATUS_SHOWN_MS;
    const std::string text = fresh ? status : (doc != nullptr ? doc->title : std::string("Ready"));
    ImGui::TextUnformatted(text.c_str());
}

void CadApp::draw_notices(WindowOps& window) {
    if (auto text = opening.notice(monotonic_ms())) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos({vp->WorkPos.x + vp->WorkSize.x * 0.5F, vp->WorkPos.y + vp->WorkSize.y * 0.5F}, ImGuiCond_Always, {0.5F, 0.5F});
        ImGui::Begin("qv_opening", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        ImGui::TextUnformatted(text->c_str());
        ImGui::End();
    }
    if (file_dialog && !pending_pick) file_dialog.reset();
    if (file_dialog && begin_instant_modal("qv_file_dialog", 420.0F)) {
        ImGui::TextUnformatted(file_dialog->pick.kind == Pick::Kind::Save ? "Save As" : "Open");
        ImGui::SetNextItemWidth(-1);
        ImGui::InputText("##path", &file_dialog->buffer);
        const int b = escape_pressed() ? 1 : button_row({file_dialog->pick.kind == Pick::Kind::Save ? "Save" : "Open", "Cancel"}, 84);
        ImGui::EndPopup();
        if (b >= 0) {
            auto answer = std::move(file_dialog->answer);
            const std::string path = file_dialog->buffer;
            file_dialog.reset();
            answer(b == 0 && !path.empty() ? std::optional(path) : std::nullopt);
        }
    }
    if (closing && closing->asking) {
        const auto position = position_of(*closing->asking);
        if (!position) {
            advance_close();
        } else if (begin_instant_modal("qv_close_prompt", 360.0F)) {
            ImGui::TextUnformatted("Tirvano");
            ImGui::Dummy({0, 4});
            ImGui::TextWrapped("Save changes to %s?", session.documents()[*position].title.c_str());
            ImGui::PushStyleColor(ImGuiCol_Text, MUTED);
            ImGui::TextWrapped("Your changes will be lost if you don't save them.");
            ImGui::PopStyleColor();
            ImGui::Dummy({0, 10});
            const int b = escape_pressed() ? 1 : button_row({"Save", "Cancel", "Don't Save"}, 84);
            ImGui::EndPopup();
            if (b >= 0) answer_close(b == 0 ? CloseAnswer::Save : b == 1 ? CloseAnswer::Cancel : CloseAnswer::DontSave);
        }
    }
    if (save_loss && begin_instant_modal("qv_save_loss_prompt", 420.0F)) {
        ImGui::TextWrapped("Saving %s will remove content", opening::display_name(save_loss->path).c_str());
        ImGui::Dummy({0, 4});
        ImGui::TextWrapped("This format can't keep these objects yet: %s.", save_loss->summary().c_str());
        ImGui::PushStyleColor(ImGuiCol_Text, MUTED);
        ImGui::TextWrapped("DXF 2010 and earlier keep them. Use Save As to keep them in the drawing.");
        ImGui::TextWrapped(autosave::isavebak() ? "The current file is kept as a backup until the next save."
                                                : "Backup copies are off, so the current file will be replaced.");
        ImGui::PopStyleColor();
        ImGui::Dummy({0, 10});
        const int b = escape_pressed() ? 1 : button_row({"Save As...", "Cancel", "Save Anyway"}, 96);
        ImGui::EndPopup();
        if (b >= 0) answer_save_loss(b == 0 ? LossAnswer::SaveAs : b == 1 ? LossAnswer::Cancel : LossAnswer::SaveAnyway);
    }
    if (!recovery.empty() && begin_instant_modal("qv_drawing_recovery", 460.0F)) {
        ImGui::TextUnformatted("Drawing Recovery");
        ImGui::TextWrapped("Tirvano closed abnormally; these drawings were autosaved:");
        std::optional<std::size_t> open, discard;
        for (std::size_t i = 0; i < recovery.size(); ++i) {
            const auto& r = recovery[i];
            ImGui::PushID(static_cast<int>(i));
            ImGui::TextUnformatted(r.drawing.c_str());
            ImGui::SameLine();
            ImGui::TextDisabled("%s UTC · %llu KB", fault::utc(r.modified).c_str(),
                                static_cast<unsigned long long>(autosave::kilobytes(r.bytes)));
            ImGui::SameLine();
            if (ImGui::Button("Open")) open = i;
            ImGui::SameLine();
            if (ImGui::Button("Discard")) discard = i;
            ImGui::PopID();
        }
        ImGui::TextDisabled("Opened drawings have no file name: save them to keep them.");
        const bool later = ImGui::Button("Later") || escape_pressed();
        ImGui::EndPopup();
        if (open) {
            if (auto message = recover_item(*open)) set_status(*message);
        } else if (discard) {
            discard_item(*discard);
        } else if (later) {
            recovery.clear();
        }
    }
    if (autosave_notice && !autosave_notice->dismissed) {
        notice_window("Autosave failed###qv_autosave_notice", 48.0F);
        ImGui::TextWrapped("Tirvano was unable to write a recovery copy; if the program stops now, the latest work is lost.");
        ImGui::TextWrapped("Save your work. Autosave tries again after the SAVETIME interval; its folder is in Options.");
        details(autosave_notice->text);
        const bool dismiss = ImGui::Button("Dismiss");
        ImGui::End();
        if (dismiss) autosave_notice->dismissed = true;
    }
    (void)window;
}

void CadApp::draw_fault_notices(WindowOps& window) {
    if (broken) {
        notice_window("Tirvano must close###qv_fault_broken", 160.0F);
        ImGui::TextWrapped("Part of Tirvano failed again and cannot go on.");
        ImGui::TextWrapped("%s", fault::saved_text(emergency_saved).c_str());
        ImGui::TextWrapped("Drawing Recovery offers them at the next start.");
        if (panic_message) details(*panic_message);
        const bool close = ImGui::Button("Close Tirvano");
        ImGui::End();
        if (close) window.close();
        return;
    }
    if (!panic_message) return;
    notice_window("Internal error###qv_fault_notice", 48.0F);
    ImGui::TextWrapped("Part of Tirvano failed, but the program can go on.");
    ImGui::TextWrapped("%s", fault::saved_text(emergency_saved).c_str());
    ImGui::TextWrapped("Save your work, then open Tirvano again.");
    details(*panic_message);
    const bool dismiss = ImGui::Button("Dismiss");
    ImGui::End();
    if (dismiss) panic_message.reset();
}

}  // namespace quorvane::ui
