#include "apps/quorvane/shell.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "apps/quorvane/control_server.hpp"
#include "quorvane/base/log.hpp"
#include "quorvane/mcp/control_token.hpp"

namespace quorvane {
namespace {

constexpr std::string_view TARGET = "quorvane";

void make_support_folder(ui::CadApp& app, const std::filesystem::path& settings) {
    const auto folder = settings / "support";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) log::warn(TARGET, "no LISP support folder {}: {}", folder.string(), ec.message());
    app.lisp_support = folder;
}

}  // namespace

App::App(StartValues start, std::function<void()> wake) : app_(engine::Session::empty()) {
    auto loaded = workspace::Workspace::load(start.config_dir);
    workspace_ = std::move(loaded.workspace);
    if (loaded.state) app_.ui_state = std::move(*loaded.state);
    if (loaded.message) {
        std::fprintf(stderr, "Quorvane workspace: %s\n", loaded.message->c_str());
        app_.set_status(*loaded.message);
    }
    app_.in_window_menu = true;  // this platform's menu bar is the one inside the window
    if (start.locale) app_.languages = {*start.locale};
    app_.session.metric_units = true;
    if (start.config_dir) {
        // The drawing file formats are not linked into the program yet, so copies
        // are planned and reported but not encoded.
        app_.enable_autosave(*start.config_dir / "autosave", {});
        make_support_folder(app_, *start.config_dir);
    }
    if (start.control) {
        auto started = control_server::start(*start.control, std::move(wake));
        app_.control_queue = started.queue;
        control_port_ = started.port;
        flush_replies_ = started.flush;
    }
    if (start.sample) (void)app_.run("ui.sample", nlohmann::json::object());
    for (const auto& file : start.files) {
        log::warn(TARGET, "cannot open {}: opening drawing files is not available in this build yet", file);
        app_.set_status(fmt::format("{} could not be opened: opening drawing files is not available yet.", file));
    }
    if (app_.session.documents().empty()) app_.session.new_drawing(app_.session.metric_units);
}

void App::persist_workspace(ui::WindowOps* window) {
    const auto now = std::chrono::steady_clock::now();
    const auto outcome =
        window != nullptr ? workspace_.save_if_changed(app_.ui_state, now) : workspace_.save_at_exit(app_.ui_state, now);
    if (const auto* error = std::get_if<std::string>(&outcome)) {
        if (reported_workspace_error_ == *error) return;
        std::fprintf(stderr, "Quorvane workspace: %s\n", error->c_str());
        app_.set_status(fmt::format("Workspace could not be saved: {}", *error));
        reported_workspace_error_ = *error;
        return;
    }
    if (std::holds_alternative<workspace::Wait>(outcome) && window != nullptr) window->request_repaint();
    reported_workspace_error_.reset();
}

void App::logic(ui::WindowOps& window) {
    app_.guarded_logic(window);
    persist_workspace(&window);
    if (app_.close_after_logic || app_.close_requested) {
        app_.close_after_logic = false;
        app_.close_requested = false;
        window.close();
    }
}

void App::ui(ui::WindowOps& window) { app_.guarded_ui(window); }

void App::on_exit() {
    persist_workspace(nullptr);
    app_.captures.cancel_all();
    if (app_.autosaver && !app_.window_broken) app_.autosaver->shutdown();
    if (app_.control_queue) app_.control_queue->close_receiver();
    if (flush_replies_) flush_replies_(std::chrono::seconds(2));
    // The token must not outlive the server that checks it.
    if (control_port_) mcp::control_token::remove(*control_port_);
}

}  // namespace quorvane
