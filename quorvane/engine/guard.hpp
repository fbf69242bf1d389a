// The panic guard of running commands. Every prompt-driven command runs wrapped
// in Guarded, which answers each operation as the command does but turns a fault
// escaping it (an exception, this program's panic) into an orderly end: the
// session then puts the drawing back as it was when the command started.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "quorvane/engine/prompt.hpp"

namespace quorvane::engine {

using MakeInteractive = std::expected<std::unique_ptr<Interactive>, EngineError> (*)(const Session&);

namespace guard {
// The text of a caught fault: its message when it carries one, else "panic".
std::string message(const std::exception_ptr& fault);
}  // namespace guard

class Guarded final : public Interactive {
public:
    // Builds the command under the guard; a fault in the constructor is an internal error.
    static std::expected<std::unique_ptr<Guarded>, EngineError> create(std::string_view id, MakeInteractive make,
                                                                      const Session& s);
    explicit Guarded(std::unique_ptr<Interactive> inner) : inner_(std::move(inner)) {}

    std::string name() const override { return inner_->name(); }
    Prompt prompt(const Session& s) override;
    StepResult input(Session& s, Input in) override;
    StepResult begin(Session& s) override;
    void cancelled(Session& s) override;
    std::vector<doc::EntityKind> preview(const Session& s, geom::Vec2 at) override;
    std::vector<doc::Entity> preview_objects(const Session& s, geom::Vec2 at) override;
    std::optional<Drag> drag(const Session& s, geom::Vec2 at) override;
    std::optional<doc::MText> editing_mtext(const Session& s) override;
    std::optional<DisplayOnly> display_only(const Session& s) override;

    const std::optional<std::string>& failure() const { return failure_; }

    // "Internal error; press Enter to end the command", taking text and Enter.
    static Prompt failure_prompt();

private:
    EngineError internal(std::string_view message) const;

    std::unique_ptr<Interactive> inner_;
    std::optional<std::string> failure_;
};

}  // namespace quorvane::engine
