// The least command table: the JSON commands the application shell and its
// automation interface use today (drawing lines and circles, a new or sample
// drawing, the drawing inspection). Each row has an id and a function; the full
// registry with labels, menus, aliases and enabled tests comes later.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/engine/session.hpp"

namespace quorvane::engine::cmd {

using CommandFn = JsonResult (*)(Session&, const nlohmann::json&);

struct CommandSpec {
    std::string_view id;
    std::string_view label;
    CommandFn run;
};

const std::vector<CommandSpec>& command_specs();
// The row whose id equals `name` ignoring ASCII case, or none.
const CommandSpec* find_command(std::string_view name);

// The built-in sample drawing: a few lines, a circle and a frame.
std::shared_ptr<const doc::Drawing> sample_drawing();

}  // namespace quorvane::engine::cmd
