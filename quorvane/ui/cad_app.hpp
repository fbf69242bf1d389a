// The application object of the interface. It owns the engine session and
// everything the interface keeps from one frame to the next: the interface state,
// the file-dialog services and the dialog in progress, the background openings,
// the close queue, a quick save held for confirmation, the autosaver and its
// notices, the frame guard's counts, the queues of automation requests and
// screenshots, and the input injected by automation. It lives on the main thread;
// other threads reach it only through channels and shared records.
#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/engine/autosaver.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/ui/capture.hpp"
#include "quorvane/ui/control/request.hpp"
#include "quorvane/ui/opening.hpp"
#include "quorvane/ui/prefs.hpp"
#include "quorvane/ui/ui_state.hpp"
#include "quorvane/ui/window_ops.hpp"

namespace quorvane::ui {

struct Rect {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

using Outcome = std::expected<nlohmann::json, std::string>;

// Milliseconds since a process-wide instant fixed on the first reading.
double monotonic_ms();

// A file-dialog request.
struct Pick {
    enum class Kind : std::uint8_t { Drawing, Save, Lisp, Alias };
    Kind kind = Kind::Drawing;
    std::string argument;  // the suggested name or the starting folder
};

// The file-dialog services start-up provides; each may be absent.
struct Services {
    std::function<std::optional<std::string>()> pick_drawing;
    std::function<std::optional<std::string>(const std::string&)> save_as;
    // Shows the dialog attached to the window and calls back once, perhaps later.
    std::function<void(const Pick&, std::function<void(std::optional<std::string>)>)> pick_attached;
    std::function<std::optional<std::string>(const std::string&)> pick_lisp;
    std::function<std::optional<std::string>(const std::string&)> pick_alias;
    bool no_file_system = false;
};

class CadApp;
using Continuation = std::function<Outcome(CadApp&, const std::string&)>;

// The file dialog in progress and the work waiting for its answer.
struct PendingPick {
    std::optional<std::uint64_t> bound_doc;
    std::shared_ptr<OneShot<std::optional<std::string>>> reply;
    Continuation then;
    bool close_bound = false;
};

// Drawings still to close, front first, by document id.
struct CloseQueue {
    std::optional<std::uint64_t> asking;
    std::deque<std::uint64_t> queue;
    bool quit = false;
};
enum class CloseAnswer : std::uint8_t { Save, DontSave, Cancel };

namespace save_loss {
struct Pending {
    std::string path;
    std::uint64_t doc = 0;
    std::map<std::string, std::uint64_t> lost;
    bool operator==(const Pending&) const = default;
    std::string summary() const;
};
using Accepted = Pending;
}  // namespace save_loss
enum class LossAnswer : std::uint8_t { SaveAnyway, SaveAs, Cancel };

struct AutosaveNotice {
    std::string text;
    std::set<std::uint64_t> reported;
    bool dismissed = false;
};

class CadApp {
public:
    explicit CadApp(engine::Session session, Services services = {});

    // ---- the frame (see cad_app.cpp)
    void logic(WindowOps& window);
    void ui(WindowOps& window);
    // The frame's two steps under the guard: a fault is caught, counted, answered by an
    // emergency autosave and shown; after three in a burst the window is broken.
    void guarded_logic(WindowOps& window);
    void guarded_ui(WindowOps& window);
    // `now` stands in for the monotonic clock in tests.
    void on_panic(WindowOps& window, std::string message, std::optional<double> now = std::nullopt);
    void set_status(std::string_view text);

    // ---- routing (routing.cpp)
    Outcome run(std::string_view name, const nlohmann::json& args);
    void start(std::string_view name);
    std::optional<std::string> cmdline_or(std::string_view line, std::optional<std::string_view> fallback = std::nullopt);
    std::optional<Outcome> pick_for(const Pick& pick, bool bound_to_active, Continuation then);
    std::optional<Outcome> pick_then(const Pick& pick, Continuation then) { return pick_for(pick, true, std::move(then)); }
    std::optional<std::string> start_after_pick(std::string_view name, bool force);
    void apply_bar_requests();

    // ---- opening (opening_app.cpp)
    void open_path(const std::string& path);
    void finish_opening();
    void opened(const Outcome& outcome);

    // ---- closing (closing.cpp)
    bool has_unsaved(const engine::DocState& d) const { return d.dirty(); }
    bool any_unsaved() const;
    void request_close(std::optional<std::size_t> position);
    void request_close_all();
    void request_close_others(std::size_t keep);
    // A close request of the window; true when it must be held back.
    bool request_quit();
    void advance_close();
    void answer_close(CloseAnswer answer);
    void close_after_save(std::uint64_t doc, const Outcome& result);
    void close_front(std::size_t position);

    // ---- lossy save (save_loss.cpp)
    bool hold_lossy_save();
    void answer_save_loss(LossAnswer answer);
    void activate_doc(std::size_t position);

    // ---- autosave front (autosave_front.cpp)
    void enable_autosave(const std::filesystem::path& default_folder);
    void autosave_tick(WindowOps& window);
    std::optional<std::string> recover_item(std::size_t index);
    void discard_item(std::size_t index);

    // ---- dock (docking/dock_area.cpp)
    Outcome dock_command(bool reset, const nlohmann::json& args);

    // ---- preferences
    void load_prefs(std::string_view text) { ui::load_prefs({ui_state, quick_calc, space_mouse}, text); }
    std::string prefs_json() const { return ui::prefs_json(ui_state, quick_calc, space_mouse); }

    std::optional<std::size_t> position_of(std::uint64_t uid) const;

    // ---- state
    std::vector<std::string> locales;
    engine::Session session;
    UiState ui_state;
    Services services;
    SpaceMouseSettings space_mouse;
    QuickCalcPrefs quick_calc;
    std::string cmdline_buffer;
    bool history_expanded = false;
    std::string status;
    double status_ms = 0;
    opening::Opening opening;
    std::shared_ptr<control::RequestQueue> control_queue;
    capture::Queue captures;
    // Input made by automation, fed to the window a batch a frame.
    std::deque<nlohmann::json> injected_input;
    std::optional<CloseQueue> closing;
    std::optional<save_loss::Pending> save_loss;
    std::optional<save_loss::Accepted> save_loss_accepted;
    std::optional<engine::autosave::Autosaver> autosaver;
    std::vector<engine::autosave::Recoverable> recovery;
    std::optional<std::string> panic_message;
    std::optional<AutosaveNotice> autosave_notice;
    std::optional<PendingPick> pending_pick;
    // The in-window file dialog that serves `pick_attached` on this platform.
    struct FileDialog {
        Pick pick;
        std::function<void(std::optional<std::string>)> answer;
        std::string buffer;
    };
    std::optional<FileDialog> file_dialog;
    std::optional<std::filesystem::path> lisp_support;

    std::uint32_t panic_count = 0;
    double last_panic_ms = 0;
    bool broken = false;
    std::uint64_t emergency_saved = 0;
    bool quit_requested = false;
    bool quit_confirmed = false;
    // The window reported a close request in this frame.
    bool close_requested = false;
    // A batch of injected input went in since the last layout: not run, may have run, taken.
    bool injected_taken = false;
    bool system_animations = true;
    std::optional<docking::Panel> pending_dock_focus;
    std::uint64_t frame_count = 0;
    std::uint64_t passes = 0;
    double draw_ms = 0;
    std::optional<Rect> canvas_rect;
    bool zoom_extents_pending = false;
    // Files the window received by drag and drop in this frame.
    std::vector<std::string> dropped_files;

private:
    void draw(WindowOps& window);
    void drain_control(WindowOps& window);
    void deliver_pick(WindowOps& window);
    std::optional<Outcome> route_ui(std::string_view name, const nlohmann::json& args);
    Outcome quick_save();
    Outcome save_to(const std::string& path);
    std::optional<Outcome> document_fallback(std::string_view name, const nlohmann::json& args);
    void end_close_sequence() { closing.reset(); }
    void draw_menu(WindowOps& window);
    void draw_status_bar();
    void draw_notices(WindowOps& window);
    void draw_fault_notices(WindowOps& window);
    void draw_start_page();

public:
    // Panel bodies the dock area calls (cad_app_draw.cpp).
    void draw_canvas_panel();
    void draw_placeholder(std::string_view label);

private:
    std::shared_ptr<const doc::Drawing> canvas_for_;
    std::vector<std::vector<geom::Vec2>> canvas_strokes_;
};

}  // namespace quorvane::ui
