#include "quorvane/ui/cad_app.hpp"

#include <fmt/format.h>

#include "quorvane/base/log.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/ui/control/dispatch.hpp"

namespace quorvane::ui {
namespace {

constexpr int FAULTS_BEFORE_BROKEN = 3;

}  // namespace

std::expected<nlohmann::json, std::string> CadApp::run(std::string_view name, const nlohmann::json& args) {
    std::expected<nlohmann::json, std::string> out;
    if (name == "ui.sample") {
        session.add_document("Sample", engine::cmd::sample_drawing());
        out = nlohmann::json{{"document", "Sample"}};
    } else if (name == "ui.quit") {
        close_after_logic = true;
        out = nlohmann::json(nullptr);
    } else {
        auto r = session.execute(name, args);
        if (r) out = std::move(*r);
        else out = std::unexpected(r.error().message());
    }
    if (!out) session.echo(out.error());
    return out;
}

std::optional<std::string> CadApp::cmdline_or(std::string_view line) {
    if (line.starts_with("ui.")) {
        auto r = run(line, nlohmann::json::object());
        return r ? std::nullopt : std::optional(r.error());
    }
    auto r = session.command_line(line);
    return r ? std::nullopt : std::optional(r.error().message());
}

void CadApp::set_status(std::string_view text) { status = engine::edition_text(text); }

void CadApp::enable_autosave(const std::filesystem::path& folder, engine::autosave::native::ExportHook hook) {
    namespace as = engine::autosave;
    as::set_savefilepath(folder.string());
    as::native::prune_locks(folder);
    autosaver.emplace(as::make_owner_token(), std::move(hook));
    recoverable = as::native::recoverable(folder, autosaver->token());
    if (!recoverable.empty())
        set_status(fmt::format("{} autosaved drawing(s) from an earlier run can be recovered; the newest is {}.",
                               recoverable.size(), recoverable.front().drawing));
}

void CadApp::frame_fault(std::string_view what) {
    log::error("quorvane_ui::fault", "internal error in a frame: {}", what);
    set_status(fmt::format("Internal error: {}", what));
    if (++faults_ >= FAULTS_BEFORE_BROKEN) window_broken = true;
}

void CadApp::guarded_logic(WindowOps& window) {
    try {
        logic(window);
    } catch (const std::exception& e) {
        frame_fault(e.what());
    }
}

void CadApp::guarded_ui(WindowOps& window) {
    try {
        draw(window);
    } catch (const std::exception& e) {
        frame_fault(e.what());
    }
}

void CadApp::logic(WindowOps& window) {
    drain_control(window);
    if (autosaver) (void)autosaver->tick(session);
    captures.expire();
    if (!captures.empty()) window.request_repaint();
}

void CadApp::drain_control(WindowOps& window) {
    if (!control_queue) return;
    while (auto request = control_queue->try_pop()) {
        if (!request->take()) continue;  // its connection gave up: never run
        auto outcome = control::handle_request(*this, window, *request);
        if (auto* shot = std::get_if<control::ScreenshotPending>(&outcome))
            captures.admit(std::move(request->reply), shot->path, passes);
        else
            request->reply.send(std::move(std::get<nlohmann::json>(outcome)));
        window.request_repaint();
    }
}

}  // namespace quorvane::ui
