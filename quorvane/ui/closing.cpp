// The close queue: every way of closing drawings (one, all, all but one, quitting)
// walks one queue of document ids. Drawings without unsaved changes close at once;
// for each with changes the application switches to it and asks Save, Don't Save
// or Cancel. Cancel ends the whole sequence, a quit included.
#include <fmt/format.h>

#include "quorvane/ui/cad_app.hpp"

namespace quorvane::ui {
namespace {

using nlohmann::json;

}  // namespace

std::optional<std::size_t> CadApp::position_of(std::uint64_t uid) const {
    const auto& docs = session.documents();
    for (std::size_t i = 0; i < docs.size(); ++i)
        if (docs[i].uid == uid) return i;
    return std::nullopt;
}

bool CadApp::any_unsaved() const {
    for (const auto& d : session.documents())
        if (has_unsaved(d)) return true;
    return false;
}

void CadApp::request_close(std::optional<std::size_t> position) {
    const auto& docs = session.documents();
    const auto at = position ? position : session.active_index();
    if (!at || *at >= docs.size()) {
        session.echo("Close: no drawing to close");
        return;
    }
    if (closing) return;
    closing = CloseQueue{std::nullopt, {docs[*at].uid}, false};
    advance_close();
}

void CadApp::request_close_all() {
    if (closing) return;
    CloseQueue q;
    for (const auto& d : session.documents()) q.queue.push_back(d.uid);
    closing = std::move(q);
    advance_close();
}

void CadApp::request_close_others(std::size_t keep) {
    if (closing) return;
    CloseQueue q;
    const auto& docs = session.documents();
    for (std::size_t i = 0; i < docs.size(); ++i)
        if (i != keep) q.queue.push_back(docs[i].uid);
    closing = std::move(q);
    advance_close();
}

bool CadApp::request_quit() {
    if (quit_confirmed || session.documents().empty() || !any_unsaved()) return false;
    if (!closing) {
        CloseQueue q;
        for (const auto& d : session.documents()) q.queue.push_back(d.uid);
        q.quit = true;
        closing = std::move(q);
        advance_close();
    }
    return true;
}

void CadApp::advance_close() {
    while (closing) {
        if (closing->queue.empty()) {
            const bool quit = closing->quit;
            closing.reset();
            if (quit) quit_requested = quit_confirmed = true;
            return;
        }
        const std::uint64_t front = closing->queue.front();
        const auto position = position_of(front);
        if (!position) {
            closing->queue.pop_front();
            continue;
        }
        if (!has_unsaved(session.documents()[*position])) {
            close_front(*position);
            continue;
        }
        if (session.active_index() != position) (void)run("document.switch", json{{"index", *position}});
        ui_state.start_tab = false;
        if (closing) closing->asking = front;
        return;
    }
}

void CadApp::close_front(std::size_t position) {
    if (closing) {
        if (!closing->queue.empty()) closing->queue.pop_front();
        closing->asking.reset();
    }
    (void)run("close", json{{"index", position}});
}

void CadApp::answer_close(CloseAnswer answer) {
    if (!closing || !closing->asking) return;
    if (answer != CloseAnswer::Cancel && pending_pick && pending_pick->close_bound) {
        set_status("Answer the Save dialog first.");
        return;
    }
    const std::uint64_t id = *closing->asking;
    const auto position = position_of(id);
    if (!position) {
        if (answer == CloseAnswer::Cancel) end_close_sequence();
        else advance_close();
        return;
    }
    if (answer == CloseAnswer::Cancel) {
        end_close_sequence();
        return;
    }
    if (answer == CloseAnswer::DontSave) {
        close_front(*position);
        advance_close();
        return;
    }
    activate_doc(*position);
    const bool was_pending = pending_pick.has_value();
    Outcome saved = run("qsave", json(nullptr));
    if (!was_pending && pending_pick) {
        // The drawing has no file yet: the Save dialog opened; the close waits on it.
        Continuation inner = std::move(pending_pick->then);
        pending_pick->then = [inner = std::move(inner), id](CadApp& app, const std::string& path) -> Outcome {
            Outcome r = inner(app, path);
            if (app.closing && app.closing->asking == id) {
                app.close_after_save(id, r);
                return json(nullptr);
            }
            return r;
        };
        pending_pick->close_bound = true;
        return;
    }
    close_after_save(id, saved);
}

void CadApp::close_after_save(std::uint64_t doc, const Outcome& result) {
    const auto position = position_of(doc);
    if (result && position && !has_unsaved(session.documents()[*position])) {
        close_front(*position);
        advance_close();
        return;
    }
    end_close_sequence();
    const std::string name = position ? session.documents()[*position].title : std::string();
    const std::string text = result ? fmt::format("{} was not saved; it stays open.", name)
                                    : fmt::format("{} was not saved ({}); it stays open.", name, result.error());
    session.echo(text);
    set_status(text);
}

}  // namespace quorvane::ui
