// Inquiry rows of the table's own: the drawing inspection that automation uses.
#include <nlohmann/json.hpp>

#include <cmath>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/cmd/families.hpp"

namespace quorvane::engine::cmd::inquiry {
namespace {

using nlohmann::json;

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
    const DocState* doc = s.active();
    if (doc == nullptr) return std::unexpected(EngineError::no_active_document());
    const doc::Drawing& d = *doc->drawing;
    const bool list = !(args.is_object() && args.contains("entities") && args["entities"] == false);
    double limit = 1000;
    if (args.is_object() && args.contains("limit") && args["limit"].is_number()) limit = args["limit"].get<double>();
    const std::size_t cap = std::isfinite(limit) && limit > 0 ? static_cast<std::size_t>(std::min(limit, 1e9)) : 0;
    json entities = json::array();
    std::size_t count = 0;
    for (const doc::Entity& e : d.model) {
        if (list && count < cap) entities.push_back(entity_value(e));
        ++count;
    }
    json out{{"title", doc->title}, {"entityCount", count}, {"layers", d.layers.size()}};
    if (list) {
        out["entities"] = std::move(entities);
        out["truncated"] = count > cap;
    }
    return out;
}

}  // namespace

std::vector<CommandSpec> own_specs() {
    return {
        CommandSpec{.id = "drawing.inspect", .label = "Inspect Drawing", .params = "{entities?: bool, limit?: n}",
                    .enabled = has_doc, .run = run_inspect},
    };
}

}  // namespace quorvane::engine::cmd::inquiry
