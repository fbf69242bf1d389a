#include "apps/quorvane/shell.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "apps/quorvane/control_server.hpp"
#include "quorvane/base/log.hpp"
#include "quorvane/mcp/control_token.hpp"
#include "quorvane/ui/autosave_front.hpp"
#include "quorvane/ui/fault.hpp"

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

App::App(StartValues start, std::function<void()> wake)
    : app_(engine::Session::empty()), store_(state_file::default_path()) {
    // This platform's file dialog is drawn inside the window.
    app_.services.pick_attached = [this](const ui::Pick& pick, std::function<void(std::optional<std::string>)> answer) {
        app_.file_dialog = ui::CadApp::FileDialog{pick, std::move(answer), pick.argument};
    };
    auto loaded = workspace::Workspace::load(start.config_dir);
    workspace_ = std::move(loaded.workspace);
    if (loaded.state) app_.ui_state = std::move(*loaded.state);
    if (loaded.message) {
        std::fprintf(stderr, "Quorvane workspace: %s\n", loaded.message->c_str());
        app_.set_status(*loaded.message);
    }
    if (start.locale) app_.locales = {*start.locale};
    app_.session.metric_units = true;
    store_.load();
    if (auto prefs = store_.get("quorvane.prefs")) app_.load_prefs(*prefs);
    if (auto settings = store_.get("quorvane.autosave")) ui::autosave::load_prefs(*settings);
    if (start.config_dir) {
        ui::fault::report::install_report_hook(*start.config_dir / "crash-reports");
        app_.enable_autosave(*start.config_dir / "autosave");
        make_support_folder(app_, *start.config_dir);
    }
    if (start.control) {
        auto started = control_server::start(*start.control, std::move(wake));
        app_.control_queue = started.queue;
        control_port_ = started.port;
        flush_replies_ = started.flush;
    }
    if (start.sample) (void)app_.run("ui.sample", nlohmann::json::object());
    for (const auto& file : start.files) app_.open_path(file);
}

void App::persist_state() {
    const double now = ui::monotonic_ms();
    if (now - last_store_ms_ < 1000) return;
    last_store_ms_ = now;
    store_.set("quorvane.prefs", app_.prefs_json());
    store_.set("quorvane.autosave", ui::autosave::prefs_json());
    if (auto error = store_.save()) log::warn(TARGET, "the interface state could not be stored: {}", *error);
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
    persist_state();
    // A quit goes the way of a window close request: unsaved drawings are asked
    // about first, unless the quit was already confirmed.
    if (app_.quit_requested) {
        app_.quit_requested = false;
        if (app_.quit_confirmed || !app_.request_quit()) window.close();
    }
}

void App::ui(ui::WindowOps& window) { app_.guarded_ui(window); }

void App::on_exit() {
    persist_workspace(nullptr);
    last_store_ms_ = -1e9;
    persist_state();
    app_.captures.cancel_all();
    if (app_.autosaver && !app_.broken) app_.autosaver->shutdown();
    if (app_.control_queue) app_.control_queue->close_receiver();
    if (flush_replies_) flush_replies_(std::chrono::seconds(2));
    // The token must not outlive the server that checks it.
    if (control_port_) mcp::control_token::remove(*control_port_);
}

}  // namespace quorvane
