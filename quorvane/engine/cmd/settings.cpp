// SETVAR: reads a system variable by name and sets the writable ones. Typing a
// variable's name at the command line opens it on that variable.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "quorvane/engine/cmd/families.hpp"
#include "quorvane/engine/sysvars.hpp"

namespace quorvane::engine::cmd::settings {
namespace {

using nlohmann::json;

std::string shown(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

JsonResult run_setvar(Session& s, const json& args) {
    if (!args.is_object() || !args.contains("name") || !args["name"].is_string())
        return std::unexpected(bad("setvar", "\"name\" names a system variable"));
    const std::string name = sysvars::key(args["name"].get<std::string>());
    if (args.contains("value")) {
        if (auto r = sysvars::set(s, name, args["value"]); !r) return std::unexpected(r.error());
    }
    const auto value = sysvars::get(s, name);
    if (!value) return std::unexpected(bad("setvar", fmt::format("unknown variable {}", name)));
    return json{{"name", name}, {"value", *value}};
}

class SetvarM final : public Interactive {
public:
    std::string name() const override { return "SETVAR"; }

    Prompt prompt(const Session& s) override {
        if (!variable_) return Prompt::make("Enter variable name", Accept{.text = true});
        const auto value = sysvars::get(s, *variable_);
        return Prompt::make(fmt::format("Enter new value for {}", *variable_), Accept{.text = true, .enter = true})
            .dflt(value ? shown(*value) : std::string());
    }

    StepResult input(Session& s, Input in) override {
        if (in.kind == InputKind::Enter) return Step::Finished;
        if (in.kind != InputKind::Text && in.kind != InputKind::Keyword) return Step::Continue;
        if (!variable_) {
            const std::string name = sysvars::key(in.text);
            const auto value = sysvars::get(s, name);
            if (!value) return std::unexpected(bad("setvar", fmt::format("unknown variable {}", name)));
            if (sysvars::read_only(name)) {
                s.echo(fmt::format("{} = {} (read only)", name, shown(*value)));
                return Step::Finished;
            }
            variable_ = name;
            return Step::Continue;
        }
        if (auto r = sysvars::set_text(s, *variable_, in.text); !r) return std::unexpected(r.error());
        return Step::Finished;
    }

private:
    std::optional<std::string> variable_;
};

std::expected<std::unique_ptr<Interactive>, EngineError> make_setvar(const Session&) {
    return std::make_unique<SetvarM>();
}

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        CommandSpec{.id = "setvar", .label = "Set Variable", .menu = {"Tools", "Inquiry", "Set Variable"},
                    .aliases = {"set"}, .params = "{name, value?} -> {name, value}", .interactive = make_setvar,
                    .enabled = always, .run = run_setvar, .changes = true, .transparent = true},
    };
}

}  // namespace quorvane::engine::cmd::settings
