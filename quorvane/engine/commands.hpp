// The command table: every action of the program is one named row, found by id
// and by alias. A row says how the command is named and shown, what its JSON
// form takes, whether it has a prompt-driven form, when it may run, how it runs
// from JSON, and whether it changes the drawing or may run inside another
// command. The table is built once, in family order, and never changes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/engine/guard.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine::cmd {

using RunFn = JsonResult (*)(Session&, const nlohmann::json&);
// Nothing when the command may run now, else the refusal text.
using EnabledFn = std::optional<std::string> (*)(const Session&);

struct CommandSpec {
    std::optional<std::string_view> shortcut{};
    std::string_view id{};
    std::string_view label{};
    std::vector<std::string_view> menu{};
    std::vector<std::string_view> aliases{};
    std::string_view params{};
    MakeInteractive interactive = nullptr;
    EnabledFn enabled = nullptr;
    RunFn run = nullptr;
    bool changes = false;
    bool transparent = false;

    // The row's public description (keys id, label, menu, shortcut, aliases,
    // params, interactive, enabled and, when refused, disabledReason).
    nlohmann::ordered_json info(const Session& s) const;
};

// The table, in its fixed order.
const std::vector<CommandSpec>& command_specs();
// The first row whose id equals the name with ASCII letters lowered (no trimming).
const CommandSpec* find_command(std::string_view name);
// The command id a typed word stands for: an id, then a user alias, then a
// built-in alias; otherwise the word lowered.
std::string resolve_alias(std::string_view word);

// The user's aliases (lower-case alias to command), as an alias file loads them.
void set_user_aliases(std::map<std::string, std::string> aliases);
std::map<std::string, std::string> user_aliases();

// The availability tests the rows share.
std::optional<std::string> always(const Session& s);
std::optional<std::string> has_doc(const Session& s);
std::optional<std::string> has_selection(const Session& s);

// The built-in sample drawing: a few lines, a circle and a frame.
std::shared_ptr<const doc::Drawing> sample_drawing();

}  // namespace quorvane::engine::cmd
