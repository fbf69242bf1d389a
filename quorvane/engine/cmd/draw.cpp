// Drawing commands: LINE, point after point at the command line or as a JSON
// list of points, and CIRCLE from JSON.
#include <nlohmann/json.hpp>

#include <cmath>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/cmd/families.hpp"

namespace quorvane::engine::cmd::draw {
namespace {

using nlohmann::json;

// A point list longer than this is refused before anything is drawn.
constexpr std::size_t MAX_POINTS = 100'000;

std::optional<geom::Vec2> point_of(const json& v) {
    double x = NAN, y = NAN;
    if (v.is_array() && (v.size() == 2 || v.size() == 3) && v[0].is_number() && v[1].is_number()) {
        x = v[0].get<double>();
        y = v[1].get<double>();
    } else if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
        x = v["x"].get<double>();
        y = v["y"].get<double>();
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return geom::Vec2{x, y};
}

std::expected<std::vector<geom::Vec2>, EngineError> line_points(const json& args) {
    const EngineError wrong = bad("line", "the line needs \"from\" and \"to\", or \"points\", as finite [x, y] pairs");
    if (!args.is_object()) return std::unexpected(wrong);
    std::vector<geom::Vec2> pts;
    if (auto it = args.find("points"); it != args.end()) {
        if (!it->is_array() || it->size() < 2) return std::unexpected(wrong);
        if (it->size() > MAX_POINTS) return std::unexpected(bad("line", "the line has more points than the command takes"));
        for (const auto& p : *it) {
            auto pt = point_of(p);
            if (!pt) return std::unexpected(wrong);
            pts.push_back(*pt);
        }
        return pts;
    }
    auto from = args.contains("from") ? point_of(args["from"]) : std::nullopt;
    auto to = args.contains("to") ? point_of(args["to"]) : std::nullopt;
    if (!from || !to) return std::unexpected(wrong);
    return std::vector{*from, *to};
}

doc::Line segment(geom::Vec2 a, geom::Vec2 b) { return doc::Line{{a.x, a.y, 0.0}, {b.x, b.y, 0.0}}; }

JsonResult add_all(Session& s, std::vector<doc::EntityKind> kinds) {
    json handles = json::array();
    for (auto& kind : kinds) {
        auto h = s.add_entity(std::move(kind));
        if (!h) return std::unexpected(h.error());
        handles.push_back(h->hex());
    }
    return json{{"handles", std::move(handles)}};
}

JsonResult run_line(Session& s, const json& args) {
    auto pts = line_points(args);
    if (!pts) return std::unexpected(pts.error());
    std::vector<doc::EntityKind> lines;
    for (std::size_t i = 1; i < pts->size(); ++i) lines.emplace_back(segment((*pts)[i - 1], (*pts)[i]));
    return add_all(s, std::move(lines));
}

JsonResult run_circle(Session& s, const json& args) {
    const auto center = args.is_object() && args.contains("center") ? point_of(args["center"]) : std::nullopt;
    const double r = args.is_object() && args.contains("radius") && args["radius"].is_number()
                         ? args["radius"].get<double>()
                         : NAN;
    if (!center || !std::isfinite(r) || r <= 0)
        return std::unexpected(bad("circle", "the circle needs a \"center\" [x, y] and a positive \"radius\""));
    return add_all(s, {doc::EntityKind{doc::Circle{{center->x, center->y, 0.0}, r}}});
}

// LINE at the command line: a first point, then next points until Enter; Undo
// takes back the last segment and Close joins the last point to the first.
class LineM final : public Interactive {
public:
    std::string name() const override { return "LINE"; }

    Prompt prompt(const Session&) override {
        if (points_.empty()) return Prompt::make("Specify first point", Accept{.point = true, .enter = true});
        Prompt p = Prompt::make("Specify next point", Accept{.point = true, .enter = true});
        std::vector<std::string> words{"Undo"};
        if (segments_.size() >= 2) words.emplace_back("Close");
        p.kw(std::move(words));
        p.base = points_.back();
        p.keep_snap = true;
        return p;
    }

    StepResult input(Session& s, Input in) override {
        switch (in.kind) {
            case InputKind::Enter: return Step::Finished;
            case InputKind::Point: return add_point(s, in.point);
            case InputKind::Keyword:
                if (in.text == "Undo") return undo(s);
                if (in.text == "Close" && segments_.size() >= 2) {
                    auto step = add_point(s, points_.front());
                    if (!step) return step;
                    return Step::Finished;
                }
                return Step::Continue;
            default: return std::unexpected(bad("line", "Point or option keyword required."));
        }
    }

    std::vector<doc::EntityKind> preview(const Session&, geom::Vec2 at) override {
        if (points_.empty()) return {};
        return {doc::EntityKind{segment(points_.back(), at)}};
    }

private:
    StepResult add_point(Session& s, geom::Vec2 p) {
        if (!points_.empty()) {
            auto h = s.add_entity(segment(points_.back(), p));
            if (!h) return std::unexpected(h.error());
            segments_.push_back(*h);
        }
        points_.push_back(p);
        return Step::Continue;
    }

    StepResult undo(Session& s) {
        if (points_.empty()) return Step::Continue;
        if (!segments_.empty()) {
            auto d = s.doc_mut();
            if (!d) return std::unexpected(d.error());
            (*d)->remove_entity(segments_.back());
            segments_.pop_back();
        }
        points_.pop_back();
        return Step::Continue;
    }

    std::vector<geom::Vec2> points_;
    std::vector<doc::Handle> segments_;
};

std::expected<std::unique_ptr<Interactive>, EngineError> make_line(const Session&) {
    return std::make_unique<LineM>();
}

}  // namespace

std::vector<CommandSpec> specs() {
    return {
        CommandSpec{.id = "line", .label = "Line", .menu = {"Draw", "Line"}, .aliases = {"l"},
                    .params = "{from: [x,y], to: [x,y]} | {points: [[x,y], ...]} -> {handles}",
                    .interactive = make_line, .enabled = has_doc, .run = run_line, .changes = true},
        CommandSpec{.id = "circle", .label = "Circle", .menu = {"Draw", "Circle"}, .aliases = {"c"},
                    .params = "{center: [x,y], radius} -> {handles}", .enabled = has_doc, .run = run_circle,
                    .changes = true},
    };
}

}  // namespace quorvane::engine::cmd::draw
