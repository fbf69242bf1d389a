#include "quorvane/engine/commands.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "ostrel/base/ascii.hpp"

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::engine::cmd {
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
    std::vector<geom::Vec2> pts;
    const EngineError bad{"line", "The line needs \"from\" and \"to\", or \"points\", as finite [x, y] pairs."};
    if (!args.is_object()) return std::unexpected(bad);
    if (auto it = args.find("points"); it != args.end()) {
        if (!it->is_array() || it->size() < 2) return std::unexpected(bad);
        if (it->size() > MAX_POINTS)
            return std::unexpected(EngineError{"line", "The line has more points than the command takes."});
        for (const auto& p : *it) {
            auto pt = point_of(p);
            if (!pt) return std::unexpected(bad);
            pts.push_back(*pt);
        }
        return pts;
    }
    auto from = args.contains("from") ? point_of(args["from"]) : std::nullopt;
    auto to = args.contains("to") ? point_of(args["to"]) : std::nullopt;
    if (!from || !to) return std::unexpected(bad);
    return std::vector{*from, *to};
}

using Mutable = std::shared_ptr<doc::Drawing>;

std::expected<Mutable, EngineError> editable(Session& s, std::string_view command) {
    auto current = s.drawing_for(command);
    if (!current) return std::unexpected(current.error());
    return std::make_shared<doc::Drawing>(**current);
}

JsonResult add_entities(Session& s, std::string_view command, Mutable d, std::vector<doc::EntityKind> kinds) {
    json handles = json::array();
    for (auto& kind : kinds) {
        auto h = d->add(doc::Space::model(), doc::Common{}, std::move(kind));
        if (!h) return std::unexpected(EngineError{std::string(command), h.error().message()});
        handles.push_back(h->hex());
    }
    if (auto done = s.commit(std::move(d)); !done) return std::unexpected(done.error());
    return json{{"handles", std::move(handles)}};
}

JsonResult run_line(Session& s, const json& args) {
    auto pts = line_points(args);
    if (!pts) return std::unexpected(pts.error());
    auto d = editable(s, "line");
    if (!d) return std::unexpected(d.error());
    std::vector<doc::EntityKind> lines;
    for (std::size_t i = 1; i < pts->size(); ++i)
        lines.emplace_back(doc::Line{{(*pts)[i - 1].x, (*pts)[i - 1].y, 0.0}, {(*pts)[i].x, (*pts)[i].y, 0.0}});
    return add_entities(s, "line", std::move(*d), std::move(lines));
}

JsonResult run_circle(Session& s, const json& args) {
    const auto center = args.is_object() && args.contains("center") ? point_of(args["center"]) : std::nullopt;
    const double r = args.is_object() && args.contains("radius") && args["radius"].is_number()
                         ? args["radius"].get<double>()
                         : NAN;
    if (!center || !std::isfinite(r) || r <= 0)
        return std::unexpected(EngineError{"circle", "The circle needs a \"center\" [x, y] and a positive \"radius\"."});
    auto d = editable(s, "circle");
    if (!d) return std::unexpected(d.error());
    return add_entities(s, "circle", std::move(*d), {doc::EntityKind{doc::Circle{{center->x, center->y, 0.0}, r}}});
}

JsonResult run_new(Session& s, const json&) {
    s.new_drawing(s.metric_units);
    return json{{"document", s.active()->name}};
}

JsonResult run_sample(Session& s, const json&) {
    s.add_document("Sample", sample_drawing());
    return json{{"document", "Sample"}};
}

json entity_value(const doc::Entity& e) {
    json v = record::to_value(e.kind);
    v["handle"] = e.handle.hex();
    v["layer"] = e.common.layer;
    v["typeName"] = std::string(e.kind.type_name());
    return v;
}

// The drawing's summary and, unless {"entities": false}, its model-space entities
// up to `limit` (1000 by default).
JsonResult run_inspect(Session& s, const json& args) {
    auto d = s.drawing_for("drawing.inspect");
    if (!d) return std::unexpected(d.error());
    const bool list = !(args.is_object() && args.contains("entities") && args["entities"] == false);
    double limit = 1000;
    if (args.is_object() && args.contains("limit") && args["limit"].is_number()) limit = args["limit"].get<double>();
    const std::size_t cap = std::isfinite(limit) && limit > 0 ? static_cast<std::size_t>(std::min(limit, 1e9)) : 0;
    json entities = json::array();
    std::size_t count = 0;
    for (const doc::Entity& e : (*d)->model) {
        if (list && count < cap) entities.push_back(entity_value(e));
        ++count;
    }
    json out{{"title", s.active()->name}, {"entityCount", count}, {"layers", (*d)->layers.size()}};
    if (list) {
        out["entities"] = std::move(entities);
        out["truncated"] = count > cap;
    }
    return out;
}

}  // namespace

const std::vector<CommandSpec>& command_specs() {
    static const std::vector<CommandSpec> table = {
        {"line", "Line", run_line},
        {"circle", "Circle", run_circle},
        {"new", "New", run_new},
        {"sample", "Sample drawing", run_sample},
        {"drawing.inspect", "Inspect drawing", run_inspect},
    };
    return table;
}

const CommandSpec* find_command(std::string_view name) {
    for (const auto& row : command_specs())
        if (ostrel::base::equals_ascii_nocase(row.id, name)) return &row;
    return nullptr;
}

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
