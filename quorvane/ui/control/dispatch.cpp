#include "quorvane/ui/control/dispatch.hpp"

#include <fmt/format.h>

#include <cmath>

#include "quorvane/engine/commands.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/control/params.hpp"
#include "quorvane/ui/control/render.hpp"

namespace quorvane::ui::control {
namespace {

using nlohmann::json;

json history_since(const CadApp& app, std::size_t from) {
    json lines = json::array();
    const auto& h = app.session.history();
    for (std::size_t i = from; i < h.size(); ++i) lines.push_back(h[i]);
    return lines;
}

json cmdline_input(CadApp& app, const json& params) {
    const std::size_t before = app.session.history().size();
    const auto error = app.cmdline_or(text_param(params, "text").value_or(""));
    json state = cmdline_state(app);
    state["output"] = history_since(app, before);
    if (error) state["error"] = *error;
    return ok(std::move(state));
}

json cmdline_script(CadApp& app, const json& params) {
    const std::size_t before = app.session.history().size();
    if (auto r = app.session.script(text_param(params, "text").value_or("")); !r) return err(r.error().message());
    return ok(json{{"output", history_since(app, before)}, {"state", cmdline_state(app)}});
}

json cmdline_key(CadApp& app, const json& params) {
    const std::size_t before = app.session.history().size();
    std::string key = text_param(params, "key").value_or("enter");
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    std::optional<std::string> error;
    if (key == "esc" || key == "escape") {
        app.session.cancel();
    } else if (auto r = app.session.enter(); !r) {
        error = r.error().message();
        app.session.echo(*error);
    }
    json state = cmdline_state(app);
    state["output"] = history_since(app, before);
    if (error) state["error"] = *error;
    return ok(std::move(state));
}

json engine_execute(CadApp& app, const json& params) {
    if (!params.is_object()) return err("missing `command`");
    auto name = text_param(params, "command");
    if (!name) name = text_param(params, "id");
    if (!name) return err("missing `command`");
    json args = params.contains("params") && !params["params"].is_null() ? params["params"] : json::object();
    auto r = app.run(*name, args);
    return r ? ok(std::move(*r)) : err(r.error());
}

json drawing_inspect(CadApp& app, const json& params) {
    auto r = app.session.execute("drawing.inspect", params);
    return r ? ok(std::move(*r)) : err(r.error().message());
}

json app_open(CadApp& app, const json& params) {
    auto path = text_param(params, "path");
    if (!path) return err("missing path");
    auto r = app.run("open", json{{"path", *path}});
    return r ? ok(std::move(*r)) : err(r.error());
}

json app_save(CadApp& app, const json& params) {
    const char* command = text_param(params, "path") ? "saveas" : "qsave";
    auto r = app.run(command, params.is_null() ? json::object() : params);
    return r ? ok(std::move(*r)) : err(r.error());
}

json app_quit(CadApp& app, WindowOps& window) {
    app.quit_requested = true;
    app.quit_confirmed = true;
    window.close();
    return ok(nullptr);
}

// The window keeps its least size and is never asked for more than MAX_SIDE a side,
// so that a hostile size cannot make the window system allocate without bound.
json ui_resize(WindowOps& window, const json& params) {
    const auto w = number_param(params, "width"), h = number_param(params, "height");
    if (!w || !h) return err("missing width/height");
    if (!std::isfinite(*w) || !std::isfinite(*h) || *w <= 0 || *h <= 0)
        return err("width and height must be finite and positive");
    window.resize(static_cast<float>(std::clamp(*w, double{MIN_WIDTH}, double{MAX_SIDE})),
                  static_cast<float>(std::clamp(*h, double{MIN_HEIGHT}, double{MAX_SIDE})));
    return ok(nullptr);
}

json ui_inspect(const CadApp& app, const WindowOps& window) {
    const auto [w, h] = window.size();
    json canvas = nullptr;
    if (app.canvas_rect)
        canvas = {{"maxX", app.canvas_rect->max_x}, {"maxY", app.canvas_rect->max_y}, {"minX", app.canvas_rect->min_x},
                  {"minY", app.canvas_rect->min_y}};
    json prompts = json::object();
    const std::string* asking = nullptr;
    if (app.closing && app.closing->asking)
        if (auto at = app.position_of(*app.closing->asking)) asking = &app.session.documents()[*at].title;
    prompts["close"] = asking != nullptr ? json(*asking) : json(nullptr);
    prompts["saveLoss"] = app.save_loss ? json(app.save_loss->path) : json(nullptr);
    prompts["fileDialog"] = app.pending_pick.has_value();
    prompts["recovery"] = app.recovery.size();
    prompts["opening"] = app.opening.jobs().size();
    json fault = {{"broken", app.broken}, {"count", app.panic_count}, {"emergencySaved", app.emergency_saved},
                  {"message", app.panic_message ? json(*app.panic_message) : json(nullptr)}};
    return ok(json{{"canvas", canvas},
                   {"fault", std::move(fault)},
                   {"prompts", std::move(prompts)},
                   {"passes", app.passes},
                   {"performance", {{"frameMs", app.draw_ms}}},
                   {"session", app.session.summary()},
                   {"status", app.status},
                   {"uiState", app.ui_state.to_json()},
                   {"window", {{"height", h}, {"width", w}}}});
}

json engine_commands(const CadApp& app) {
    json rows = json::array();
    for (const auto& spec : engine::cmd::command_specs()) rows.push_back(json::parse(spec.info(app.session).dump()));
    return ok(std::move(rows));
}

// Keys that are present replace the state's; the rest stays.
json ui_set(CadApp& app, const json& params) {
    if (!params.is_object()) return err("ui.set takes an object of interface state fields");
    json merged = app.ui_state.to_json();
    for (const auto& [key, value] : params.items()) merged[key] = value;
    auto state = UiState::from_json(merged);
    if (!state) return err(state.error());
    if (auto bad = validate_docking(state->docking)) return err(*bad);
    app.ui_state = std::move(*state);
    return ok(app.ui_state.to_json());
}

// A click at a world point: a running command takes it as its next point; the right
// button is Enter; a move only places the cursor.
json ui_pointer(CadApp& app, const json& params) {
    const auto x = number_param(params, "x"), y = number_param(params, "y");
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return err("missing x/y");
    app.session.cursor = {*x, *y};
    const std::string action = text_param(params, "action").value_or("click");
    const std::string button = text_param(params, "button").value_or("left");
    std::optional<std::string> error;
    if (action == "click" && button == "right") {
        error = app.cmdline_or("");
    } else if (action == "click" && app.session.prompting()) {
        error = app.cmdline_or(fmt::format("{},{}", *x, *y));
    }
    json state = cmdline_state(app);
    if (error) state["error"] = *error;
    return ok(std::move(state));
}

}  // namespace

json cmdline_state(const CadApp& app) {
    const auto& s = app.session;
    const auto prompt = s.current_prompt();
    json accept = nullptr;
    json keywords = json::array();
    if (prompt) {
        for (const auto& k : prompt->keywords) keywords.push_back(k);
        accept = json::parse(prompt->accept.to_json().dump());
    }
    const auto& h = s.history();
    json history = json::array();
    for (std::size_t i = h.size() > 20 ? h.size() - 20 : 0; i < h.size(); ++i) history.push_back(h[i]);
    const auto running = s.running();
    return json{{"accept", accept},   {"buffer", app.cmdline_buffer}, {"history", history},
                {"historyExpanded", app.history_expanded}, {"keywords", keywords}, {"prompt", prompt ? prompt->display() : s.prompt_text()},
                {"running", running ? json(*running) : json(nullptr)}};
}

DispatchOutcome handle_request(CadApp& app, WindowOps& window, const ControlRequest& request) {
    const std::string& m = request.method;
    const json& p = request.params;
    if (m == "ping") return ok("pong");
    if (m == "control.methods") return ok(methods_json());
    if (m == "cmdline.input") return cmdline_input(app, p);
    if (m == "cmdline.script") return cmdline_script(app, p);
    if (m == "cmdline.key") return cmdline_key(app, p);
    if (m == "cmdline.state") return ok(cmdline_state(app));
    if (m == "engine.execute" || m == "command") return engine_execute(app, p);
    if (m == "drawing.inspect" || m == "document.inspect") return drawing_inspect(app, p);
    if (m == "ui.inspect") return ui_inspect(app, window);
    if (m == "ui.resize") return ui_resize(window, p);
    if (m == "ui.set") return ui_set(app, p);
    if (m == "ui.pointer") return ui_pointer(app, p);
    if (m == "engine.commands") return engine_commands(app);
    if (m == "ui.focus") {
        window.focus();
        return ok(nullptr);
    }
    if (m == "ui.render") return render(app, p);
    if (m == "ui.screenshot") return ScreenshotPending{text_param(p, "path")};
    if (m == "app.open") return app_open(app, p);
    if (m == "app.save") return app_save(app, p);
    if (m == "app.quit") return app_quit(app, window);
    for (const auto& row : methods_json())
        if (row["method"] == m) return err(fmt::format("`{}` is not available in this build yet", m));
    return err(fmt::format("unknown method `{}`; `control.methods` lists them (docs/control-protocol.md)", m));
}

}  // namespace quorvane::ui::control
