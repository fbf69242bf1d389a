// File commands in their least form: a new drawing and the built-in sample.
#include <nlohmann/json.hpp>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/cmd/families.hpp"

namespace quorvane::engine::cmd {
namespace file {
namespace {

using nlohmann::json;

JsonResult run_new(Session& s, const json&) {
    s.new_drawing(s.metric_units);
    return json{{"document", s.active()->title}};
}

JsonResult run_sample(Session& s, const json&) {
    s.add_document("Sample", sample_drawing());
    return json{{"document", "Sample"}};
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
    auto d = std::make_shared<doc::Drawing>(doc::Drawing::new_metric());
    const std::vector<std::pair<geom::Vec2, geom::Vec2>> frame = {
        {{0, 0}, {420, 0}}, {{420, 0}, {420, 297}}, {{420, 297}, {0, 297}}, {{0, 297}, {0, 0}},
        {{40, 40}, {380, 257}}, {{40, 257}, {380, 40}}};
    for (const auto& [a, b] : frame)
        (void)d->add(doc::Space::model(), doc::Common{}, doc::Line{{a.x, a.y, 0}, {b.x, b.y, 0}});
    (void)d->add(doc::Space::model(), doc::Common{}, doc::Circle{{210, 148.5, 0}, 100});
    return d;
}

}  // namespace quorvane::engine::cmd
