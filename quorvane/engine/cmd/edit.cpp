// Undo and redo: UNDO with its options (a number of steps, Auto, Control, BEgin,
// End, Mark and Back), U for one step, and REDO.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "quorvane/engine/cmd/families.hpp"

namespace quorvane::engine::cmd::edit {
namespace {

using nlohmann::json;

// Above this, a step count is refused rather than looped over.
constexpr std::int64_t MAX_STEPS = 100'000;

// Takes back up to n steps; the labels of the steps taken back, newest first.
std::expected<std::vector<std::string>, EngineError> undo_steps(Session& s, std::int64_t n) {
    std::vector<std::string> labels;
    for (std::int64_t i = 0; i < n; ++i) {
        auto r = s.undo();
        if (!r) return std::unexpected(r.error());
        if (!*r) break;
        labels.push_back(**r);
    }
    return labels;
}

json undo_result(const std::vector<std::string>& labels) {
    std::string message = labels.empty() ? "Everything has been undone" : fmt::format("Undo {}", labels.front());
    for (std::size_t i = 1; i < labels.size(); ++i) message += fmt::format("\nUndo {}", labels[i]);
    return json{{"undone", labels}, {"message", message}};
}

std::optional<UndoMode> mode_named(std::string_view word) {
    const std::string w = ostrel::base::to_ascii_lower(word);
    if (w == "all") return UndoMode::All;
    if (w == "none") return UndoMode::None;
    if (w == "one") return UndoMode::One;
    return std::nullopt;
}

// Back: takes back every step above the newest mark (all of them without one).
std::expected<std::vector<std::string>, EngineError> undo_back(Session& s) {
    auto st = s.state_mut();
    if (!st) return std::unexpected(st.error());
    DocState& d = **st;
    const std::size_t depth = d.undo.size();
    std::size_t mark = 0;
    while (!d.undo_ctl.marks.empty() && d.undo_ctl.marks.back() > depth) d.undo_ctl.marks.pop_back();
    if (!d.undo_ctl.marks.empty()) {
        mark = d.undo_ctl.marks.back();
        d.undo_ctl.marks.pop_back();
    }
    return undo_steps(s, static_cast<std::int64_t>(depth - mark));
}

JsonResult run_option(Session& s, std::string_view option, const json& args) {
    auto st = s.state_mut();
    if (!st) return std::unexpected(st.error());
    DocState& d = **st;
    if (option == "begin") {
        d.end_undo_group();
        d.undo_ctl.group = d.undo.size();
    } else if (option == "end") {
        d.end_undo_group();
    } else if (option == "mark") {
        d.undo_mark();
    } else if (option == "back") {
        auto labels = undo_back(s);
        if (!labels) return std::unexpected(labels.error());
        return undo_result(*labels);
    } else if (option == "auto") {
        if (!args.contains("value") || !args["value"].is_boolean()) return std::unexpected(bad("undo", "auto needs a boolean \"value\""));
        d.undo_ctl.autostep = args["value"].get<bool>();
    } else if (option == "control") {
        const auto mode = args.contains("mode") && args["mode"].is_string() ? mode_named(args["mode"].get<std::string>()) : std::nullopt;
        if (!mode) return std::unexpected(bad("undo", "control needs \"mode\": all, none or one"));
        d.set_undo_control(*mode);
    } else {
        return std::unexpected(bad("undo", fmt::format("unknown option \"{}\"", option)));
    }
    return json{{"undoctl", d.undo_ctl.bits()}};
}

JsonResult run_undo(Session& s, const json& args) {
    if (args.is_object() && args.contains("option")) {
        if (!args["option"].is_string()) return std::unexpected(bad("undo", "\"option\" is a text"));
        return run_option(s, ostrel::base::to_ascii_lower(args["option"].get<std::string>()), args);
    }
    std::int64_t n = 1;
    if (args.is_object() && args.contains("count")) {
        if (!args["count"].is_number_integer() || args["count"].get<std::int64_t>() < 1 ||
            args["count"].get<std::int64_t>() > MAX_STEPS)
            return std::unexpected(bad("undo", fmt::format("\"count\" is a whole number from 1 to {}", MAX_STEPS)));
        n = args["count"].get<std::int64_t>();
    }
    if (s.active() == nullptr) return std::unexpected(EngineError::no_active_document());
    auto labels = undo_steps(s, n);
    if (!labels) return std::unexpected(labels.error());
    return undo_result(*labels);
}

JsonResult run_u(Session& s, const json&) { return run_undo(s, json::object()); }

JsonResult run_redo(Session& s, const json&) {
    auto r = s.redo();
    if (!r) return std::unexpected(r.error());
    if (!*r) return json{{"redone", nullptr}, {"message", "Nothing to redo"}};
    return json{{"redone", **r}, {"message", fmt::format("Redo {}", **r)}};
}

// UNDO at the command line: a number of steps (Enter for one) or an option.
class UndoM final : public Interactive {
public:
    std::string name() const override { return "UNDO"; }

    Prompt prompt(const Session&) override {
        if (stage_ == Stage::Control)
            return Prompt::make("Enter an UNDO control option", Accept{.enter = true}).kw({"All", "None", "One"}).dflt("All");
        if (stage_ == Stage::Auto)
            return Prompt::make("Enter UNDO Auto mode", Accept{.enter = true}).kw({"ON", "OFF"}).dflt("On");
        return Prompt::make("Enter the number of operations to undo", Accept{.number = true, .enter = true})
            .kw({"Auto", "Control", "BEgin", "End", "Mark", "Back"})
            .dflt("1");
    }

    StepResult input(Session& s, Input in) override {
        switch (stage_) {
            case Stage::Control: {
                const std::string mode = in.kind == InputKind::Keyword ? in.text : "all";
                return apply(s, json{{"option", "control"}, {"mode", mode}});
            }
            case Stage::Auto:
                return apply(s, json{{"option", "auto"}, {"value", !(in.kind == InputKind::Keyword && in.text == "OFF")}});
            case Stage::Count: break;
        }
        if (in.kind == InputKind::Enter) return apply(s, json::object());
        if (in.kind == InputKind::Keyword) {
            if (in.text == "Control") {
                stage_ = Stage::Control;
                return Step::Continue;
            }
            if (in.text == "Auto") {
                stage_ = Stage::Auto;
                return Step::Continue;
            }
            return apply(s, json{{"option", ostrel::base::to_ascii_lower(in.text)}});
        }
        const auto n = ostrel::base::parse_i64_trimmed(in.text);
        if (in.kind != InputKind::Text || !n || *n < 1 || *n > MAX_STEPS)
            return std::unexpected(bad("undo", "Requires a positive whole number or an option keyword."));
        return apply(s, json{{"count", *n}});
    }

private:
    enum class Stage { Count, Control, Auto };

    StepResult apply(Session& s, const json& args) {
        auto r = run_undo(s, args);
        if (!r) return std::unexpected(r.error());
        if (r->contains("message")) s.echo_lines((*r)["message"].get<std::string>());
        return Step::Finished;
    }

    Stage stage_ = Stage::Count;
};

std::expected<std::unique_ptr<Interactive>, EngineError> make_undo(const Session&) {
    return std::make_unique<UndoM>();
}

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        CommandSpec{.shortcut = "Cmd+Z", .id = "u", .label = "Undo", .menu = {"Edit", "Undo"},
                    .params = "{} (takes back the last step)", .enabled = has_doc, .run = run_u},
        CommandSpec{.id = "undo", .label = "Undo", .params =
                        "{count?: n} | {option: begin|end|mark|back} | {option: auto, value: bool} | "
                        "{option: control, mode: all|none|one} -> {undone, message} | {undoctl}",
                    .interactive = make_undo, .enabled = has_doc, .run = run_undo},
        CommandSpec{.shortcut = "Cmd+Shift+Z", .id = "redo", .label = "Redo", .menu = {"Edit", "Redo"},
                    .params = "{} (redoes the last step taken back)", .enabled = has_doc, .run = run_redo},
    };
}

}  // namespace quorvane::engine::cmd::edit
