// The application's operations on its panel workspace: its own layout rules on top
// of the layout model's, showing, hiding and revealing panels at their home places,
// docking beside the tool sets or the layers palette, keeping the two palette flags
// in step, and the dock command that automation, menus and the dock area all use.
// Every change is made on a copy that must pass the checks before it replaces the
// workspace, so a refused request changes nothing.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/ui/docking/panels.hpp"

namespace quorvane::ui::docking {

using Done = std::expected<void, std::string>;

// The model's own check, then the canvas rules.
Done validate(const Workspace& w);

// The edge dock on `side` as columns of groups of panels; empty when there is none.
std::vector<std::vector<std::vector<Panel>>> dock_groups(const Layout& l, od::Side side);
bool docked(const Layout& l, Panel p);

struct Anchor {
    Panel panel;
    bool below = false;
    friend bool operator==(const Anchor&, const Anchor&) = default;
};
std::optional<Anchor> home_anchor(const Layout& l, Panel p);

Done set_visible(Workspace& w, Panel p, bool visible);
Done reveal_panel(Workspace& w, Panel p);
// Changes `w` step by step; callers run it on a copy.
Done sync(Workspace& w, bool show_toolsets, bool show_palettes);
Done dock_beside(Workspace& w, Panel p, bool left);

// What the dock command works on: the workspace, the two flags that follow it and
// the panel the dock area brings forward on its next frame.
struct DockState {
    Workspace& workspace;
    bool& show_toolsets;
    bool& show_palettes;
    std::optional<Panel>& focus;
};

// {"action": one layout action} or a dock operation tagged by "operation"; with
// `reset`, the default workspace. Replies {"docking": the workspace}.
std::expected<nlohmann::json, std::string> command(DockState s, bool reset, const nlohmann::json& args);

nlohmann::json write(const Workspace& w);
std::expected<Workspace, std::string> read(const nlohmann::json& v);

}  // namespace quorvane::ui::docking
