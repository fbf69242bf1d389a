// The application object, in its least form: it owns the engine session and the
// interface state the shell, the automation interface and the first window need —
// the status line, the command line's input and history view, the close flags,
// the control request queue, the screenshot queue — and draws one frame: an
// in-window menu bar, the drawing canvas, the command line and the status bar.
// Preferences, dock panels, document lifecycle and dialogs come later.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/engine/autosaver.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/ui/capture.hpp"
#include "quorvane/ui/control/request.hpp"
#include "quorvane/ui/ui_state.hpp"
#include "quorvane/ui/window_ops.hpp"

namespace quorvane::ui {

struct Rect {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

class CadApp {
public:
    explicit CadApp(engine::Session session) : session(std::move(session)) {}

    // Runs an interface command ("ui." ids) or an engine command; the error text
    // is also echoed on the command line.
    std::expected<nlohmann::json, std::string> run(std::string_view name, const nlohmann::json& args);
    // One line as if typed at the command line and entered; empty acts as Enter.
    std::optional<std::string> cmdline_or(std::string_view line);
    void set_status(std::string_view text);
    // Switches autosave on with this folder: the copies of dead runs are offered on
    // the status line, stale lock files go, and the timer starts.
    void enable_autosave(const std::filesystem::path& folder, engine::autosave::native::ExportHook hook);

    // The frame's logic and drawing, each under the frame guard: an internal error
    // is shown on the status line, and after three the window is marked broken.
    void guarded_logic(WindowOps& window);
    void guarded_ui(WindowOps& window);

    engine::Session session;
    std::string status;
    UiState ui_state;
    std::string cmdline_buffer;
    bool history_expanded = false;
    bool close_after_logic = false;
    bool quit_confirmed = false;
    bool close_requested = false;
    bool window_broken = false;
    bool in_window_menu = true;
    std::vector<std::string> languages;
    std::optional<std::filesystem::path> lisp_support;
    std::shared_ptr<control::RequestQueue> control_queue;
    std::optional<engine::autosave::Autosaver> autosaver;
    std::vector<engine::autosave::Recoverable> recoverable;
    capture::Queue captures;
    std::uint64_t passes = 0;
    std::optional<Rect> canvas_rect;
    double last_frame_ms = 0;

private:
    void logic(WindowOps& window);
    void draw(WindowOps& window);
    void drain_control(WindowOps& window);
    void draw_menu(WindowOps& window);
    void draw_canvas();
    void draw_command_line();
    void draw_status_bar();
    void frame_fault(std::string_view what);
    int faults_ = 0;
    // The canvas's strokes, rebuilt when the active drawing changes.
    std::shared_ptr<const doc::Drawing> canvas_for_;
    std::vector<std::vector<geom::Vec2>> canvas_strokes_;
};

}  // namespace quorvane::ui
