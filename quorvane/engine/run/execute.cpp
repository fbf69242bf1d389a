// Running one command of the table with JSON arguments: the refusals, keeping the
// drawing as it was, refusing non-finite results, one undo step per changing
// command, and containing a fault so that the drawing survives it.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/assoc.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/engine/file_access.hpp"
#include "quorvane/engine/guard.hpp"
#include "quorvane/engine/run/non_finite.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {

Before Session::before_of_active() const {
    const DocState* d = active();
    if (d == nullptr) return {};
    return Before{d->uid, d->drawing, d->selection};
}

void Session::restore(const Before& b) {
    if (!b.drawing) return;
    DocState* d = document(b.doc_uid);
    if (d == nullptr) return;
    d->drawing = b.drawing;
    d->selection = b.selection;
}

Done Session::refuse_non_finite(const Before& before, std::string_view command) {
    if (!before.drawing) return {};
    const DocState* d = document(before.doc_uid);
    if (d == nullptr || d->drawing == before.drawing) return {};
    const auto bad = finite::first_non_finite(*before.drawing, *d->drawing);
    if (!bad) return {};
    restore(before);
    return std::unexpected(EngineError::invalid_params(
        command, fmt::format("the result is too large: object {} would get infinite or undefined coordinates. "
                             "Nothing was changed",
                             bad->hex())));
}

JsonResult Session::execute(std::string_view command, const nlohmann::json& args) {
    const Before entry = before_of_active();
    try {
        return execute_guarded(command, args, entry);
    } catch (...) {
        restore(entry);
        return std::unexpected(EngineError::internal(command, guard::message(std::current_exception())));
    }
}

JsonResult Session::execute_guarded(std::string_view command, const nlohmann::json& args, const Before&) {
    const cmd::CommandSpec* row = cmd::find_command(command);
    if (row == nullptr) return std::unexpected(EngineError::unknown_command(command));
    if (auto refused = file_access::command_refusal(row->id))
        return std::unexpected(EngineError::not_available(row->id, *refused));
    if (auto reason = row->enabled(*this)) return std::unexpected(EngineError::not_available(row->id, *reason));

    const Before run = before_of_active();
    JsonResult result;
    try {
        result = row->run(*this, args);
    } catch (...) {
        restore(run);
        return std::unexpected(EngineError::internal(command, guard::message(std::current_exception())));
    }
    assoc::after_command(*this, run.drawing, run.doc_uid);
    if (result && run.drawing && row->changes)
        if (auto refused = refuse_non_finite(run, row->id); !refused) result = std::unexpected(refused.error());
    if (run.drawing && row->changes) {
        DocState* d = document(run.doc_uid);
        if (d != nullptr && d->drawing != run.drawing) {
            d->push_undo(Snapshot{std::string(row->label), run.selection, run.drawing});
            ++d->revision;
        }
    }
    return result;
}

}  // namespace quorvane::engine
