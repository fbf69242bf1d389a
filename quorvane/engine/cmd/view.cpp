// ZOOM in its least form: a scale factor about the view's centre, or the previous
// view. It may run inside another command.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "ostrel/base/number_grammar.hpp"
#include "quorvane/engine/cmd/families.hpp"

namespace quorvane::engine::cmd::view {
namespace {

using nlohmann::json;

Done zoom_by(Session& s, double factor) {
    auto st = s.state_mut();
    if (!st) return std::unexpected(st.error());
    if (!std::isfinite(factor) || factor <= 0) return {};
    View v = (*st)->view();
    v.height = std::clamp(v.height / factor, 1e-9, 1e12);
    (*st)->set_view(v);
    return {};
}

Done zoom_previous(Session& s) {
    auto st = s.state_mut();
    if (!st) return std::unexpected(st.error());
    DocState& d = **st;
    if (d.view_history.empty()) {
        s.echo("No previous view saved.");
        return {};
    }
    const View v = d.view_history.back();
    d.view_history.pop_back();
    d.store_view(v);
    return {};
}

JsonResult run_zoom(Session& s, const json& args) {
    Done r;
    if (args.is_object() && args.value("previous", false)) r = zoom_previous(s);
    else if (args.is_object() && args.contains("factor") && args["factor"].is_number()) r = zoom_by(s, args["factor"].get<double>());
    else if (s.active() == nullptr) r = std::unexpected(EngineError::no_active_document());
    if (!r) return std::unexpected(r.error());
    const View v = s.active()->view();
    return json{{"centre", {v.centre.x, v.centre.y}}, {"height", v.height}};
}

class ZoomM final : public Interactive {
public:
    std::string name() const override { return "ZOOM"; }

    Prompt prompt(const Session&) override {
        return Prompt::make("Enter a scale factor", Accept{.number = true, .enter = true}).kw({"Previous"});
    }

    StepResult input(Session& s, Input in) override {
        Done r;
        if (in.kind == InputKind::Keyword) r = zoom_previous(s);
        else if (in.kind == InputKind::Text) {
            std::string_view t = in.text;
            if (t.ends_with('x') || t.ends_with('X')) t.remove_suffix(1);
            const auto f = ostrel::base::parse_real_trimmed(t);
            if (!f || !std::isfinite(*f) || *f <= 0) return std::unexpected(bad("zoom", "Requires a positive number or Previous."));
            r = zoom_by(s, *f);
        }
        if (!r) return std::unexpected(r.error());
        return Step::Finished;
    }
};

std::expected<std::unique_ptr<Interactive>, EngineError> make_zoom(const Session&) {
    return std::make_unique<ZoomM>();
}

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        CommandSpec{.id = "zoom", .label = "Zoom", .menu = {"View", "Zoom"}, .aliases = {"z"},
                    .params = "{factor?: n} | {previous: true} -> {centre, height}", .interactive = make_zoom,
                    .enabled = has_doc, .run = run_zoom, .transparent = true},
    };
}

}  // namespace quorvane::engine::cmd::view
