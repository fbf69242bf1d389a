// `ui.render`: a headless picture of the active drawing as PNG, returned as base64
// and optionally stored at a path (checked by the automation file guard, written
// atomically, missing folders made).
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "quorvane/geom/bounds.hpp"

namespace quorvane::ui {
class CadApp;
}

namespace quorvane::ui::control {

nlohmann::json render(CadApp& app, const nlohmann::json& params);

// The drawing window [[x1, y1], [x2, y2]] of the parameters, when both its sides
// are finite and positive.
std::optional<geom::Bounds2> render_window(const nlohmann::json& params);

}  // namespace quorvane::ui::control
