#include "quorvane/engine/guard.hpp"

#include "ostrel/base/ascii.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine {
namespace {

constexpr std::string_view IN_PROMPT = "panic in prompt";
constexpr std::string_view IN_PREVIEW = "panic in preview";

}  // namespace

std::string guard::message(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s != nullptr ? std::string(s) : std::string("panic");
    } catch (...) {
        return "panic";
    }
}

std::expected<std::unique_ptr<Guarded>, EngineError> Guarded::create(std::string_view id, MakeInteractive make,
                                                                    const Session& s) {
    try {
        auto inner = make(s);
        if (!inner) return std::unexpected(inner.error());
        return std::make_unique<Guarded>(std::move(*inner));
    } catch (...) {
        return std::unexpected(EngineError::internal(id, guard::message(std::current_exception())));
    }
}

Prompt Guarded::failure_prompt() {
    return Prompt::make("Internal error; press Enter to end the command", Accept{.text = true, .enter = true});
}

EngineError Guarded::internal(std::string_view message) const {
    return EngineError::internal(ostrel::base::to_ascii_lower(inner_->name()), message);
}

Prompt Guarded::prompt(const Session& s) {
    if (failure_) return failure_prompt();
    try {
        return s.adapt_to_modifiers(inner_->prompt(s));
    } catch (...) {
        failure_ = std::string(IN_PROMPT);
        return failure_prompt();
    }
}

StepResult Guarded::input(Session& s, Input in) {
    if (failure_) return std::unexpected(internal(*failure_));
    try {
        return inner_->input(s, std::move(in));
    } catch (...) {
        return std::unexpected(internal(guard::message(std::current_exception())));
    }
}

StepResult Guarded::begin(Session& s) {
    try {
        return inner_->begin(s);
    } catch (...) {
        return std::unexpected(internal(guard::message(std::current_exception())));
    }
}

void Guarded::cancelled(Session& s) {
    if (failure_) return;
    try {
        inner_->cancelled(s);
    } catch (...) {
        s.echo(internal(guard::message(std::current_exception())).message());
    }
}

namespace {

// The preview-like operations answer nothing once a fault was seen, and mark the
// command failed when one is seen now.
template <class R, class F>
R guarded_view(std::optional<std::string>& failure, std::string_view mark, F&& call) {
    if (failure) return R{};
    try {
        return call();
    } catch (...) {
        failure = std::string(mark);
        return R{};
    }
}

}  // namespace

std::vector<doc::EntityKind> Guarded::preview(const Session& s, geom::Vec2 at) {
    return guarded_view<std::vector<doc::EntityKind>>(failure_, IN_PREVIEW, [&] { return inner_->preview(s, at); });
}

std::vector<doc::Entity> Guarded::preview_objects(const Session& s, geom::Vec2 at) {
    return guarded_view<std::vector<doc::Entity>>(failure_, IN_PREVIEW,
                                                  [&] { return inner_->preview_objects(s, at); });
}

std::optional<Drag> Guarded::drag(const Session& s, geom::Vec2 at) {
    return guarded_view<std::optional<Drag>>(failure_, IN_PREVIEW, [&] { return inner_->drag(s, at); });
}

std::optional<doc::MText> Guarded::editing_mtext(const Session& s) {
    return guarded_view<std::optional<doc::MText>>(failure_, IN_PROMPT, [&] { return inner_->editing_mtext(s); });
}

std::optional<DisplayOnly> Guarded::display_only(const Session& s) {
    return guarded_view<std::optional<DisplayOnly>>(failure_, IN_PREVIEW, [&] { return inner_->display_only(s); });
}

}  // namespace quorvane::engine
