// The application object's frame: the logic step (automation requests, the file
// dialog's answer, finished openings, screenshots, the window's close request, the
// autosave timer) and the layout step, each run under the frame guard.
#include "quorvane/ui/cad_app.hpp"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "quorvane/base/log.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/engine/file_access.hpp"
#include "quorvane/ui/control/dispatch.hpp"
#include "quorvane/ui/fault.hpp"

namespace quorvane::ui {
namespace {

using nlohmann::json;

}  // namespace

double monotonic_ms() {
    static const auto origin = std::chrono::steady_clock::now();
    const auto now = std::chrono::steady_clock::now();
    if (now < origin) return 0;
    return std::chrono::duration<double, std::milli>(now - origin).count();
}

CadApp::CadApp(engine::Session s, Services svc) : session(std::move(s)), services(std::move(svc)) {}

void CadApp::set_status(std::string_view text) {
    status = engine::edition_text(text);
    status_ms = monotonic_ms();
}

void CadApp::guarded_logic(WindowOps& window) {
    if (broken) return;
    try {
        logic(window);
    } catch (const std::exception& e) {
        on_panic(window, e.what());
    } catch (...) {
        on_panic(window, "panic");
    }
}

void CadApp::guarded_ui(WindowOps& window) {
    if (!broken) {
        try {
            ui(window);
        } catch (const std::exception& e) {
            on_panic(window, e.what());
        } catch (...) {
            on_panic(window, "panic");
        }
    }
    draw_fault_notices(window);
}

void CadApp::on_panic(WindowOps& window, std::string message, std::optional<double> at) {
    const double now = at.value_or(monotonic_ms());
    panic_count = now - last_panic_ms < fault::BURST_MS && panic_count > 0 ? panic_count + 1 : 1;
    last_panic_ms = now;
    if (panic_count > 2) broken = true;
    log::error("quorvane_ui::fault", "the interface panicked: {}", message);
    (void)fault::report::write(message, "main", "the frame guard");
    if (autosaver) emergency_saved += autosaver->emergency_save(session);
    panic_message = std::move(message);
    window.request_repaint();
}

void CadApp::logic(WindowOps& window) {
    drain_control(window);
    deliver_pick(window);
    finish_opening();
    captures.expire();
    if (!captures.empty()) window.request_repaint();
    if (close_requested) {
        close_requested = false;
        if (request_quit()) window.cancel_close();
    }
    autosave_tick(window);
    if (!opening.jobs().empty()) window.request_repaint_after(std::chrono::milliseconds(50));
}

void CadApp::ui(WindowOps& window) {
    for (std::string path : std::exchange(dropped_files, {})) open_path(path);
    draw(window);
    injected_taken = false;
    if (frame_count != UINT64_MAX) ++frame_count;
}

void CadApp::drain_control(WindowOps& window) {
    if (!control_queue) return;
    while (auto request = control_queue->try_pop()) {
        if (!request->take()) continue;  // its connection gave up: never run
        auto outcome = control::handle_request(*this, window, *request);
        apply_bar_requests();
        if (auto* shot = std::get_if<control::ScreenshotPending>(&outcome))
            captures.admit(std::move(request->reply), shot->path, passes);
        else
            request->reply.send(std::move(std::get<nlohmann::json>(outcome)));
        window.request_repaint();
    }
}

void CadApp::deliver_pick(WindowOps& window) {
    if (!pending_pick) return;
    switch (pending_pick->reply->state()) {
    case OneShot<std::optional<std::string>>::State::Waiting:
        window.request_repaint_after(std::chrono::milliseconds(100));
        return;
    case OneShot<std::optional<std::string>>::State::Gone:
        pending_pick.reset();
        set_status("The file dialog could not be shown.");
        return;
    case OneShot<std::optional<std::string>>::State::Ready: break;
    }
    PendingPick pick = std::move(*pending_pick);
    pending_pick.reset();
    window.request_repaint();
    const auto answer = pick.reply->take();
    if (!answer || !*answer) return;  // cancelled
    const std::string& path = **answer;
    if (pick.bound_doc) {
        const auto position = position_of(*pick.bound_doc);
        if (!position) {
            set_status(fmt::format("The drawing was closed before the file dialog answered; nothing was done with {}.", path));
            return;
        }
        if (session.active_index() != position)
            if (auto r = run("document.switch", json{{"index", *position}}); !r) {
                set_status(r.error());
                return;
            }
    }
    if (auto r = pick.then(*this, path); !r) set_status(r.error());
}

void CadApp::open_path(const std::string& path) {
    if (!opening::is_lisp(path)) {
        opening.start(path, monotonic_ms());
        return;
    }
    // LISP loading is not part of this build; the file is refused like an unreadable one.
    const std::string text = fmt::format("APPLOAD: can't read {}", path);
    session.echo(text);
    set_status(text);
}

void CadApp::finish_opening() {
    for (auto& [path, reading] : opening.poll()) {
        Outcome outcome = json(nullptr);
        if (reading) {
            session.add_document(reading->title, reading->drawing, reading->path);
            json warnings = reading->warnings;
            outcome = json{{"index", session.documents().size() - 1}, {"warnings", warnings}};
        } else {
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::path(path), ec) && !ec) std::erase(ui_state.recent_files, path);
            outcome = std::unexpected(reading.error());
            session.echo(reading.error());
        }
        opened(outcome);
    }
}

void CadApp::opened(const Outcome& outcome) {
    if (!outcome) {
        set_status(outcome.error());
        return;
    }
    ui_state.start_tab = false;
    const json& v = *outcome;
    if (!v.is_object()) {
        zoom_extents_pending = true;
        return;
    }
    zoom_extents_pending = !(v.contains("saved_view") && v["saved_view"].is_boolean() && v["saved_view"].get<bool>());
    if (auto it = v.find("index"); it != v.end() && it->is_number_unsigned()) {
        const auto i = it->get<std::uint64_t>();
        if (i < session.documents().size() && session.documents()[i].path) ui_state.note_recent(*session.documents()[i].path);
    }
    if (auto it = v.find("warnings"); it != v.end() && it->is_array() && !it->empty() && (*it)[0].is_string())
        set_status((*it)[0].get<std::string>());
}

}  // namespace quorvane::ui
