// The application's dock panels: the nine kinds of panel the window area can hold,
// their persisted names, what each may do in the layout, how small and large it may
// get, and the arrangement a fresh installation starts from. The drawing canvas is
// pinned: it never moves, floats or closes, and nothing is tabbed with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "ostrel/ui/docking/resize.hpp"
#include "ostrel/ui/docking/workspace.hpp"

namespace quorvane::ui::docking {

namespace od = ostrel::ui::docking;

enum class Panel : std::uint8_t {
    Canvas,
    ToolSets,
    QuickCalc,
    Layers,
    Properties,
    ExternalReferences,
    BlockLibrary,
    Boq,
    Blocks,
};

inline constexpr std::size_t PANEL_COUNT = 9;

inline constexpr std::array<std::string_view, PANEL_COUNT> PANEL_NAMES{
    "canvas", "toolSets", "quickCalc", "layers", "properties", "externalReferences", "blockLibrary", "boq", "blocks"};

// The English source text of each panel's label.
inline constexpr std::array<std::string_view, PANEL_COUNT> PANEL_LABELS{
    "Drawing", "Tool Sets", "QuickCalc", "Layers", "Properties", "External References", "Block Library", "BOQ", "Blocks"};

using Workspace = od::Workspace<Panel>;
using Layout = od::Layout<Panel>;
using Node = od::Node<Panel>;
using Action = od::Action<Panel>;

inline std::string_view name_of(Panel p) { return PANEL_NAMES[static_cast<std::size_t>(p)]; }
inline std::string_view label_of(Panel p) { return PANEL_LABELS[static_cast<std::size_t>(p)]; }
std::optional<Panel> panel_named(std::string_view name);

od::Permissions permissions(const Panel& p);
od::SizeLimits limits(Panel p);
// The heights a panel asks for as a group of an edge column: preferred, minimum, maximum.
std::optional<std::array<float, 3>> dock_heights(Panel p);

// A horizontal split with a fixed first or second part.
Node split(od::SplitSize::Kind kind, Node first, Node second, float extent);
// An edge dock of one column holding one single-panel group per panel.
Node dock(od::Side side, std::initializer_list<Panel> panels, float width);

// Tool sets in a 220-point left column, the canvas in the middle, layers over
// properties in a 300-point right column.
Workspace default_workspace();

}  // namespace quorvane::ui::docking

namespace ostrel::ui::docking {
template <>
struct PanelNames<quorvane::ui::docking::Panel> {
    static std::span<const std::string_view> names() { return quorvane::ui::docking::PANEL_NAMES; }
    static std::size_t index(const quorvane::ui::docking::Panel& p) { return static_cast<std::size_t>(p); }
    static quorvane::ui::docking::Panel at(std::size_t i) { return static_cast<quorvane::ui::docking::Panel>(i); }
};
}  // namespace ostrel::ui::docking
