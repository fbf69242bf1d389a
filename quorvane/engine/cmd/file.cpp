// File commands in their least form: a new drawing and the built-in sample bracket.
#include <nlohmann/json.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/cmd/families.hpp"
#include "quorvane/engine/sample.hpp"

namespace quorvane::engine::cmd {
namespace file {
namespace {

using nlohmann::json;

JsonResult run_new(Session& s, const json&) {
    s.new_drawing(s.metric_units);
    return json{{"document", s.active()->title}};
}

JsonResult run_sample(Session& s, const json&) {
    const std::size_t index = s.open_drawing(sample_drawing(), "Bracket");
    return json{{"document", "Bracket"}, {"index", index}};
}

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        CommandSpec{.shortcut = "Cmd+N", .id = "new", .label = "New", .menu = {"File", "New"},
                    .params = "{} -> {document}", .enabled = always, .run = run_new},
        CommandSpec{.id = "sample", .label = "Sample drawing", .params = "{} -> {document}", .enabled = always,
                    .run = run_sample},
    };
}

}  // namespace file

std::shared_ptr<const doc::Drawing> sample_drawing() {
    return std::make_shared<const doc::Drawing>(sample::bracket());
}

}  // namespace quorvane::engine::cmd
