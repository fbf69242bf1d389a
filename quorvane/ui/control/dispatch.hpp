// The control dispatcher: answers one automation request on the main thread, by
// method name, and owns the catalogue of methods. `ui.screenshot` is the one
// method it cannot answer at once: it hands that request to the capture queue.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "quorvane/ui/control/request.hpp"
#include "quorvane/ui/window_ops.hpp"

namespace quorvane::ui {
class CadApp;
}

namespace quorvane::ui::control {

struct ScreenshotPending {
    std::optional<std::string> path;
};

// The reply envelope, or a screenshot for the capture queue.
using DispatchOutcome = std::variant<nlohmann::json, ScreenshotPending>;

DispatchOutcome handle_request(CadApp& app, WindowOps& window, const ControlRequest& request);

// The catalogue: one {method, params, description} object per method, in order.
nlohmann::json methods_json();

// What the command line shows: prompt, running command, keywords, accepted input,
// unentered text, the last 20 history lines and whether the history is expanded.
nlohmann::json cmdline_state(const CadApp& app);

}  // namespace quorvane::ui::control
