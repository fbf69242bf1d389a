// Command routing: every menu item, shortcut, dialog button, automation call and
// command-line entry ends in `run`, `start` or `cmdline_or`. The interface's own
// commands are claimed first; every other name goes to the engine. File picks keep
// the rest of their work as a continuation until the dialog answers.
#include <fmt/format.h>

#include <filesystem>

#include "ostrel/base/ascii.hpp"
#include "quorvane/base/check.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/docking/dock_ops.hpp"

namespace quorvane::ui {
namespace {

using nlohmann::json;

bool no_args(const json& args) { return args.is_null() || (args.is_object() && args.empty()); }

std::optional<std::string> text_arg(const json& args, const char* key) {
    if (!args.is_object()) return std::nullopt;
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::size_t> index_arg(const json& args) {
    if (!args.is_object()) return std::nullopt;
    auto it = args.find("index");
    if (it == args.end() || !it->is_number_unsigned()) return std::nullopt;
    return static_cast<std::size_t>(it->get<std::uint64_t>());
}

// A line's first word, after leading white space.
std::pair<std::string_view, std::string_view> first_word(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && ostrel::base::is_ascii_space(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !ostrel::base::is_ascii_space(line[j])) ++j;
    std::string_view rest = line.substr(j);
    while (!rest.empty() && ostrel::base::is_ascii_space(rest.front())) rest.remove_prefix(1);
    return {line.substr(i, j - i), rest};
}

Outcome from_engine(const engine::JsonResult& r) {
    if (r) return *r;
    return std::unexpected(r.error().message());
}

}  // namespace

void CadApp::apply_bar_requests() {
    // The engine keeps no bar requests yet; the interface's flags stand as they are.
}

Outcome CadApp::run(std::string_view name, const json& args) {
    if (auto claimed = route_ui(name, args)) return std::move(*claimed);
    apply_bar_requests();
    auto r = session.execute(name, args);
    Outcome out = from_engine(r);
    if (!r && (r.error().kind() == engine::EngineError::Kind::UnknownCommand ||
               r.error().kind() == engine::EngineError::Kind::NotAvailable)) {
        if (auto fallback = document_fallback(name, args)) out = std::move(*fallback);
    }
    apply_bar_requests();
    if (!out) {
        session.echo(out.error());
    } else if (out->is_object() && out->contains("message") && (*out)["message"].is_string()) {
        session.echo_lines((*out)["message"].get<std::string>());
    }
    return out;
}

void CadApp::start(std::string_view name) {
    if (route_ui(name, json(nullptr))) return;
    apply_bar_requests();
    if (auto r = session.start(name); !r) session.echo(r.error().message());
}

std::optional<std::string> CadApp::cmdline_or(std::string_view line, std::optional<std::string_view> fallback) {
    apply_bar_requests();
    if (!session.prompting()) {
        const auto [word, rest] = first_word(line);
        const bool json_form = word.empty() || rest.starts_with('{');
        if (!json_form) {
            const std::string name = ostrel::base::to_ascii_lower(word);
            if (route_ui(name, json(nullptr))) return std::nullopt;
        }
    }
    auto r = session.cmdline(line);
    apply_bar_requests();
    if (r) return std::nullopt;
    if (r.error().kind() == engine::EngineError::Kind::UnknownCommand && fallback)
        return cmdline_or(*fallback, std::nullopt);
    session.echo(r.error().message());
    return r.error().message();
}

std::optional<Outcome> CadApp::pick_for(const Pick& pick, bool bound_to_active, Continuation then) {
    const bool served = [&] {
        switch (pick.kind) {
        case Pick::Kind::Drawing: return static_cast<bool>(services.pick_drawing) || static_cast<bool>(services.pick_attached);
        case Pick::Kind::Save: return static_cast<bool>(services.save_as) || static_cast<bool>(services.pick_attached);
        case Pick::Kind::Lisp: return static_cast<bool>(services.pick_lisp) || static_cast<bool>(services.pick_attached);
        case Pick::Kind::Alias: return static_cast<bool>(services.pick_alias) || static_cast<bool>(services.pick_attached);
        }
        return false;
    }();
    if (!served) return std::nullopt;
    if (pending_pick) {
        const std::string text = "A file dialog is already open; answer it first.";
        set_status(text);
        return Outcome(std::unexpected(text));
    }
    std::optional<std::uint64_t> bound;
    if (bound_to_active) {
        const engine::DocState* doc = session.active();
        if (doc == nullptr) {
            const std::string text = engine::EngineError::no_active_document().message();
            set_status(text);
            return Outcome(std::unexpected(text));
        }
        bound = doc->uid;
    }
    if (services.pick_attached) {
        auto channel = std::make_shared<OneShot<std::optional<std::string>>>();
        services.pick_attached(pick, [channel](std::optional<std::string> path) { channel->send(std::move(path)); });
        pending_pick = PendingPick{bound, std::move(channel), std::move(then), false};
        return Outcome(json(nullptr));
    }
    std::optional<std::string> path;
    switch (pick.kind) {
    case Pick::Kind::Drawing: path = services.pick_drawing(); break;
    case Pick::Kind::Save: path = services.save_as(pick.argument); break;
    case Pick::Kind::Lisp: path = services.pick_lisp(pick.argument); break;
    case Pick::Kind::Alias: path = services.pick_alias(pick.argument); break;
    }
    if (!path) return Outcome(json(nullptr));
    return then(*this, *path);
}

std::optional<std::string> CadApp::start_after_pick(std::string_view name, bool force) {
    if (!force && session.prompting())
        return fmt::format("{}: another command started while the file dialog was open; run it again.",
                           ostrel::base::to_ascii_upper(name));
    if (auto r = session.start(name); !r) return r.error().message();
    return std::nullopt;
}

// The interface's own commands; none when the name is the engine's.
std::optional<Outcome> CadApp::route_ui(std::string_view name, const json& args) {
    if (name == "ui.sample") {
        session.add_document("Sample", engine::cmd::sample_drawing());
        opened(json{{"index", session.documents().size() - 1}});
        return Outcome(json{{"document", "Sample"}});
    }
    if (name == "ui.quit") {
        quit_requested = true;
        return Outcome(json(nullptr));
    }
    if (name == "ui.dock" || name == "ui.dock.reset") return dock_command(name == "ui.dock.reset", args);
    if (name == "open" && no_args(args)) {
        auto r = pick_for(Pick{Pick::Kind::Drawing, {}}, false, [](CadApp& app, const std::string& path) -> Outcome {
            app.open_path(path);
            return json{{"opening", path}};
        });
        return r ? std::move(*r) : Outcome(std::unexpected(std::string("OPEN: there is no file dialog here; run it with parameters, e.g. open {\"path\": \"plan.dxf\"}")));
    }
    if (name == "close" && no_args(args)) {
        request_close(std::nullopt);
        return Outcome(json(nullptr));
    }
    if (name == "closeall" && no_args(args)) {
        request_close_all();
        return Outcome(json(nullptr));
    }
    if (name == "qsave" && args.is_null()) return quick_save();
    if (name == "ui.saveas") {
        const engine::DocState* doc = session.active();
        const auto format = parse_save_format(ui_state.save_format).value_or(SaveFormat::Dxf);
        const std::string suggested = suggested_name(format, doc ? std::optional<std::string_view>(doc->title) : std::nullopt);
        auto r = pick_then(Pick{Pick::Kind::Save, suggested}, [](CadApp& app, const std::string& path) { return app.save_to(path); });
        return r ? std::move(*r) : Outcome(json(nullptr));
    }
    if (name == "ui.filedialog.answer") {
        // The in-window file dialog's answer as automation gives it.
        if (!pending_pick) return Outcome(std::unexpected(std::string("No file dialog is open.")));
        pending_pick->reply->send(text_arg(args, "path"));
        return Outcome(json(nullptr));
    }
    if (name == "ui.close.answer" || name == "ui.saveloss.answer") {
        const std::string word = text_arg(args, "answer").value_or("");
        if (name == "ui.close.answer") {
            if (word == "save") answer_close(CloseAnswer::Save);
            else if (word == "dontsave") answer_close(CloseAnswer::DontSave);
            else answer_close(CloseAnswer::Cancel);
        } else {
            if (word == "saveanyway") answer_save_loss(LossAnswer::SaveAnyway);
            else if (word == "saveas") answer_save_loss(LossAnswer::SaveAs);
            else answer_save_loss(LossAnswer::Cancel);
        }
        return Outcome(json(nullptr));
    }
    if (name == "ui.recovery.open" || name == "ui.recovery.discard") {
        const std::size_t i = index_arg(args).value_or(0);
        if (name == "ui.recovery.discard") {
            discard_item(i);
            return Outcome(json(nullptr));
        }
        if (auto message = recover_item(i)) return Outcome(std::unexpected(*message));
        return Outcome(json(nullptr));
    }
    if (name == "ui.debug.panic") {
        // Fault injection for the frame guard's tests: a bug inside a frame.
        QV_CHECK(false, "a fault injected into the frame");
    }
    return std::nullopt;
}

// The document lifecycle commands the engine's table does not carry yet.
std::optional<Outcome> CadApp::document_fallback(std::string_view name, const json& args) {
    if (name == "document.switch" || name == "close") {
        const auto index = index_arg(args);
        if (!index || *index >= session.documents().size())
            return Outcome(std::unexpected(fmt::format("{}: invalid parameters: no such drawing", name)));
        if (name == "close") session.close_document(*index);
        else session.switch_document(*index);
        return Outcome(json(nullptr));
    }
    if (name == "qsave") {
        const engine::DocState* doc = session.active();
        if (doc == nullptr) return Outcome(std::unexpected(engine::EngineError::no_active_document().message()));
        if (!doc->path) return Outcome(std::unexpected(std::string("QSAVE: the drawing has no file yet; use Save As.")));
        return save_to(*doc->path);
    }
    if (name == "saveas") {
        auto path = text_arg(args, "path");
        if (!path) return Outcome(std::unexpected(std::string("saveas: invalid parameters: missing `path`")));
        return save_to(*path);
    }
    if (name == "open") {
        auto path = text_arg(args, "path");
        if (!path) return Outcome(std::unexpected(std::string("open: invalid parameters: missing `path`")));
        open_path(*path);
        return Outcome(json{{"opening", *path}});
    }
    return std::nullopt;
}

}  // namespace quorvane::ui
