#include <array>
#include <string_view>

#include "quorvane/ui/control/dispatch.hpp"

namespace quorvane::ui::control {
namespace {

struct Row {
    std::string_view method, params, description;
};

constexpr std::array<Row, 27> CATALOGUE = {{
    {"cmdline.input", "{text}", "Type a line at the command line exactly like a user (commands, prompts, keywords; empty = Enter)."},
    {"cmdline.script", "{text}", "Run a multi-line script, like a .scr file."},
    {"cmdline.key", "{key: \"enter\"|\"escape\"}", "Press Enter or Escape at the command line."},
    {"cmdline.state", "", "Current prompt, keywords, accepted input kinds and history tail."},
    {"engine.execute", "{command, params}", "Run any command with JSON parameters. Never opens a dialog."},
    {"engine.commands", "", "Every command: id, label, menu path, shortcut, aliases, params doc, enabled."},
    {"drawing.inspect", "{entities?, limit?}", "Drawing summary and entities with handles and geometry."},
    {"ui.inspect", "", "UI state, canvas rect, view, cursor and snap, performance, keyboard focus."},
    {"ui.elements", "{label?, role?, focused?}",
     "The visible controls observed in the last frame, with their window-toolkit id, rectangle, state and focus."},
    {"ui.menu.list", "", "The menu tree."},
    {"ui.menu.invoke", "{command}", "Invoke a menu item like a click (interactive)."},
    {"ui.pointer", "{x, y, space?, button?, action?}",
     "Click or move in the drawing area (world coordinates by default). Right button = Enter."},
    {"ui.click", "{x, y, button?, shift?, ctrl?}", "A real click through the window toolkit, in screen points."},
    {"ui.move", "{x, y}", "A real pointer move through the window toolkit, in screen points."},
    {"ui.drag", "{x, y, to: [x, y], button?}", "Real press, move and release."},
    {"ui.key", "{key, cmd?, shift?, alt?}", "Synthetic key press."},
    {"ui.text", "{text}", "Synthetic text input."},
    {"ui.set", "UiState fields", "Change UI state: palettes, toolbars, command line, theme\u2026"},
    {"ui.resize", "{width, height}", "Resize the window."},
    {"ui.focus", "", "Activate the native window."},
    {"ui.screenshot", "{path?}", "PNG of the window (needs a presented frame)."},
    {"ui.render", "{path?, width?, height?, fit?, window?, background?, plot_style?}",
     "Headless render of the drawing; replies pngBase64."},
    {"app.open", "{path}", "Open a drawing."},
    {"app.save", "{path?}", "Save the drawing (Save As with a path)."},
    {"app.quit", "", "Quit without the unsaved-changes prompt."},
    {"control.methods", "", "This list."},
    {"ping", "", "Replies \"pong\"."},
}};

}  // namespace

nlohmann::json methods_json() {
    nlohmann::json rows = nlohmann::json::array();
    for (const Row& r : CATALOGUE)
        rows.push_back({{"description", r.description}, {"method", r.method}, {"params", r.params}});
    return rows;
}

}  // namespace quorvane::ui::control
