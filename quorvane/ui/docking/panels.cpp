#include "quorvane/ui/docking/panels.hpp"

#include <algorithm>
#include <memory>

namespace quorvane::ui::docking {

std::optional<Panel> panel_named(std::string_view name) {
    const auto it = std::find(PANEL_NAMES.begin(), PANEL_NAMES.end(), name);
    if (it == PANEL_NAMES.end()) return std::nullopt;
    return static_cast<Panel>(it - PANEL_NAMES.begin());
}

od::Permissions permissions(const Panel& p) {
    if (p == Panel::Canvas) return {false, false, false, false, true};
    return od::Permissions::all();
}

od::SizeLimits limits(Panel p) {
    constexpr float NONE = 1'000'000.0F;
    switch (p) {
    case Panel::Canvas: return {300, 180, NONE, NONE};
    case Panel::ToolSets: return {220, 150, 480, NONE};
    case Panel::QuickCalc: return {240, 160, 600, NONE};
    case Panel::Layers:
    case Panel::Properties:
    case Panel::ExternalReferences: return {220, 100, 720, NONE};
    case Panel::BlockLibrary: return {220, 150, 720, NONE};
    case Panel::Boq: return {260, 150, 1200, NONE};
    case Panel::Blocks: return {240, 260, 720, NONE};
    }
    return {0, 0, NONE, NONE};
}

std::optional<std::array<float, 3>> dock_heights(Panel p) {
    if (p == Panel::Layers) return std::array<float, 3>{280, 280, 0};
    return std::nullopt;
}

Node split(od::SplitSize::Kind kind, Node first, Node second, float extent) {
    return od::make_split(od::SplitAxis::Horizontal, od::SplitSize{kind, extent}, std::move(first), std::move(second));
}

Node dock(od::Side side, std::initializer_list<Panel> panels, float width) {
    od::Column<Panel> column;
    column.width = width;
    for (Panel p : panels) column.groups.push_back(od::Group<Panel>::of({p}));
    return Node(od::node::Dock<Panel>{side, {std::move(column)}});
}

Workspace default_workspace() {
    Workspace w;
    Node right = dock(od::Side::End, {Panel::Layers, Panel::Properties}, 300);
    Node rest = split(od::SplitSize::FixedSecond, od::make_tabs<Panel>({Panel::Canvas}), std::move(right), 300);
    w.layout.root.emplace(split(od::SplitSize::FixedFirst, dock(od::Side::Start, {Panel::ToolSets}, 220), std::move(rest), 220));
    return w;
}

}  // namespace quorvane::ui::docking
