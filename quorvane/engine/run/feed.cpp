// Answers reaching the running command: Session::input serves what every prompt
// shares and hands the rest to feed, which calls the command and acts on its
// step. A finished or cancelled command passes through finish, which checks the
// result and records one undo step on the document the command started on.
#include <fmt/format.h>

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/assoc.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/engine/guard.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {

Done Session::input(const Input& in) {
    if (running_ == nullptr) {
        if (in.kind == InputKind::Enter && last_command) return start(*last_command);
        return {};
    }
    if (!modifiers.empty()) return input_with_modifiers(in);
    Input given = in;
    if (given.kind == InputKind::Deferred) {
        const auto p = current_prompt();
        if (!p || !p->keep_snap) given = Input::at(given.point);
    }
    return feed(std::move(given));
}

Done Session::feed(std::optional<Input> in) {
    std::optional<geom::Vec2> base;
    if (in && in->kind == InputKind::Point)
        if (const auto p = current_prompt()) base = p->base;
    if (running_ == nullptr) return {};
    std::unique_ptr<Running> r = std::move(running_);
    StepResult step;
    try {
        if (!in) {
            step = r->command->begin(*this);
        } else if (in->kind == InputKind::Cancel) {
            r->command->cancelled(*this);
            step = Step::Cancelled;
        } else {
            if (in->kind == InputKind::Point) {
                last_point = in->point;
                if (base && std::isfinite(base->x) && std::isfinite(base->y) && std::isfinite(in->point.x) &&
                    std::isfinite(in->point.y) && std::hypot(in->point.x - base->x, in->point.y - base->y) > 1e-12)
                    last_segment = std::pair{*base, in->point};
            }
            step = r->command->input(*this, std::move(*in));
        }
    } catch (...) {
        step = std::unexpected(EngineError::internal(ostrel::base::to_ascii_lower(r->name), "panic"));
    }
    DocState* d = document(r->doc_uid);
    if (d != nullptr && d->drawing != r->drawing) ++d->revision;

    if (!step) {
        const EngineError& e = step.error();
        if (e.kind() != EngineError::Kind::Internal) {
            echo(e.message());
            if (running_ == nullptr) running_ = std::move(r);
            return {};
        }
        // Put back the drawing of the document the command started on, never another's.
        if (d != nullptr) d->drawing = r->drawing;
        echo(fmt::format("Internal error in {}: {}", e.command(), e.detail()));
        resume_suspended();
        return std::unexpected(e);
    }
    switch (*step) {
        case Step::Continue:
            if (running_ == nullptr) running_ = std::move(r);
            break;
        case Step::Finished: {
            const std::uint64_t seed = r->drawing->handle_seed;
            const std::uint64_t uid = r->doc_uid;
            finish(std::move(*r));
            if (suspended_ == nullptr) {
                const DocState* now = document(uid);
                last_ended = std::pair{command_serial, now != nullptr && now->drawing->handle_seed != seed};
            }
            resume_suspended();
            break;
        }
        case Step::Cancelled:
            echo("*Cancel*");
            finish(std::move(*r));
            resume_suspended();
            break;
    }
    return {};
}

void Session::finish(Running r) {
    const cmd::CommandSpec* row = cmd::find_command(r.name);
    const Before before{r.doc_uid, r.drawing, r.selection};
    if (row != nullptr && row->changes)
        if (auto refused = refuse_non_finite(before, r.name); !refused) echo(refused.error().message());
    DocState* d = document(r.doc_uid);
    if (d == nullptr) return;
    const bool changed = d->drawing != r.drawing;
    if (row != nullptr && !row->changes && changed) return;
    if (changed && active() == d) assoc::after_command(*this, r.drawing, std::nullopt);
    const std::string label = row != nullptr ? std::string(row->label) : std::string("Command");
    if (!changed) return;
    ++d->revision;
    if (suspended_ != nullptr || lisp_running) return;
    d->push_undo(Snapshot{label, std::move(r.selection), std::move(r.drawing)});
}

void Session::cancel() {
    modifiers.clear();
    if (running_ == nullptr) {
        set_selection({});
        return;
    }
    if (suspended_ != nullptr) {
        std::unique_ptr<Running> inner = std::move(running_);
        inner->command->cancelled(*this);
        finish(std::move(*inner));
        running_ = std::move(suspended_);
    }
    (void)feed(Input::cancel());
}

void Session::resume_suspended() {
    if (suspended_ == nullptr) return;
    std::unique_ptr<Running> r = std::move(suspended_);
    echo(fmt::format("Resuming {} command.", ostrel::base::to_ascii_upper(r->name)));
    running_ = std::move(r);
}

}  // namespace quorvane::engine
