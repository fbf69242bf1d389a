#pragma once
// The layout one frame draws: the stored layout itself, or a copy pruned to the panels a
// filter shows, or only the node of a maximized panel. Pruning removes splits, so the
// frame view keeps, for every split it keeps, the way back from its drawn path to its
// stored path; actions must always address the stored layout. It also finds the four
// edge areas, the parts of the main tree that lie against each side of the fixed content.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ostrel/ui/docking/layout.hpp"
#include "ostrel/ui/layout/split_rect.hpp"

namespace ostrel::ui::docking {

template <class P>
struct PanelFilter {
    enum Kind : std::uint8_t { All, FixedOnly, FixedAnd };
    Kind kind = All;
    std::function<bool(const P&)> keep;  // FixedAnd: the panels kept besides the fixed ones
};

template <class P>
struct EdgeArea {
    BoolPath path;
    std::vector<P> panels;
    std::optional<geometry::Edges> rect;
    bool narrows = false;
};

using PathMap = std::map<BoolPath, BoolPath>;

template <class P>
struct FrameState {
    std::vector<P> hidden;
    std::optional<std::array<EdgeArea<P>, 4>> edge_areas;  // top, bottom, left, right
    std::unordered_map<P, PathMap> window_paths;
    std::optional<PathMap> tree_paths;
    std::optional<P> maximized;
};

template <PanelType P>
class FrameView {
public:
    const Layout<P>& layout() const { return owned_ ? *owned_ : *stored_; }
    bool borrowed() const { return !owned_; }
    FrameState<P> state;

    FrameView(const Layout<P>& stored, std::optional<Layout<P>> owned) : stored_(&stored), owned_(std::move(owned)) {}

private:
    const Layout<P>* stored_;
    std::optional<Layout<P>> owned_;
};

namespace frame {

template <class P>
using HiddenTest = std::function<bool(const P&)>;

template <class P>
bool visible(const Node<P>& n, const HiddenTest<P>& hidden) {
    std::vector<P> ps;
    node_members(n, ps);
    return std::any_of(ps.begin(), ps.end(), [&](const P& p) { return !hidden(p); });
}

template <class P>
std::optional<Group<P>> prune_group(const Group<P>& g, const HiddenTest<P>& hidden) {
    Group<P> out = g;
    out.panels.clear();
    for (const auto& p : g.panels)
        if (!hidden(p)) out.panels.push_back(p);
    if (out.panels.empty()) return std::nullopt;
    out.active = 0;
    if (g.active < g.panels.size() && !hidden(g.panels[g.active]))
        out.active = static_cast<std::size_t>(std::find(out.panels.begin(), out.panels.end(), g.panels[g.active]) - out.panels.begin());
    return out;
}

template <class P>
std::optional<Node<P>> prune(const Node<P>& n, BoolPath stored, BoolPath drawn, const HiddenTest<P>& hidden, PathMap& map,
                             std::size_t depth = 0) {
    if (const auto* t = n.tabs()) {
        auto g = prune_group(Group<P>::of(t->panels, t->active), hidden);
        if (!g) return std::nullopt;
        return make_tabs(std::move(g->panels), g->active);
    }
    if (const auto* s = n.stack()) {
        node::Stack<P> out;
        for (const auto& e : s->entries)
            if (!hidden(e.panel)) out.entries.push_back(e);
        if (out.entries.empty()) return std::nullopt;
        return Node<P>(std::move(out));
    }
    if (const auto* d = n.dock()) {
        node::Dock<P> out{d->side, {}};
        for (const auto& c : d->columns) {
            Column<P> kept{{}, c.width, c.iconic, c.iconic_width};
            for (const auto& g : c.groups)
                if (auto pg = prune_group(g, hidden)) kept.groups.push_back(std::move(*pg));
            if (!kept.groups.empty()) out.columns.push_back(std::move(kept));
        }
        if (out.columns.empty()) return std::nullopt;
        return Node<P>(std::move(out));
    }
    const auto* s = n.split();
    if (s == nullptr || !s->first || !s->second || depth > MAX_WALK) return std::nullopt;
    const bool a = visible(*s->first, hidden);
    const bool b = visible(*s->second, hidden);
    auto step = [](BoolPath p, bool second) {
        p.push_back(second);
        return p;
    };
    if (a && b) {
        auto first = prune(*s->first, step(stored, false), step(drawn, false), hidden, map, depth + 1);
        auto second = prune(*s->second, step(stored, true), step(drawn, true), hidden, map, depth + 1);
        if (!first || !second) return std::nullopt;
        map[drawn] = stored;
        return make_split(s->axis, s->size, std::move(*first), std::move(*second));
    }
    if (a) return prune(*s->first, step(stored, false), std::move(drawn), hidden, map, depth + 1);
    if (b) return prune(*s->second, step(stored, true), std::move(drawn), hidden, map, depth + 1);
    return std::nullopt;
}

inline BoolPath to_bools(const NodePath& p) {
    BoolPath out;
    for (auto step : p) out.push_back(step != 0);
    return out;
}

template <PanelType P>
EdgeArea<P> edge_area(const Layout<P>& l, Zone side, const std::function<bool(const P&)>& edge_fixed) {
    EdgeArea<P> out;
    const NodePath path = l.edge_path(side, edge_fixed);
    out.path = to_bools(path);
    if (l.root) {
        if (const Node<P>* n = path_node(*l.root, path)) out.panels = tree_panels(*n);
    }
    out.narrows = l.edge_narrows(side, edge_fixed);
    return out;
}

}  // namespace frame

// The layout this frame draws, and the facts about it the drawing needs.
template <PanelType P>
FrameView<P> frame_view(const Layout<P>& stored, const std::optional<P>& maximized, const PanelFilter<P>& filter,
                        const std::function<Permissions(const P&)>& permissions, bool anchor_edges) {
    auto movable = [&](const P& p) {
        const Permissions q = permissions(p);
        return q.can_move || q.can_close || q.takes_tabs;
    };
    const std::function<bool(const P&)> edge_fixed = [&](const P& p) { return anchor_edges && !movable(p); };
    const frame::HiddenTest<P> hidden = [&](const P& p) {
        switch (filter.kind) {
        case PanelFilter<P>::All: return false;
        case PanelFilter<P>::FixedOnly: return movable(p);
        case PanelFilter<P>::FixedAnd: return movable(p) && !(filter.keep && filter.keep(p));
        }
        return false;
    };
    auto edges = [&](const Layout<P>& l) {
        return std::array<EdgeArea<P>, 4>{frame::edge_area(l, Zone::Top, edge_fixed), frame::edge_area(l, Zone::Bottom, edge_fixed),
                                          frame::edge_area(l, Zone::Left, edge_fixed), frame::edge_area(l, Zone::Right, edge_fixed)};
    };

    std::optional<std::pair<Node<P>, BoolPath>> max_node;
    if (maximized) {
        if (auto at = stored.place(*maximized)) {
            if (const auto* t = std::get_if<place::Tree>(&*at)) {
                if (const Node<P>* n = path_node(*stored.root, t->path)) max_node.emplace(*n, frame::to_bools(t->path));
            } else if (std::get_if<place::Edge>(&*at)) {
                if (const Group<P>* g = stored.group(*at))
                    max_node.emplace(make_tabs(g->panels, g->active), frame::to_bools(std::get<place::Edge>(*at).path));
            }
        }
    }
    if (!max_node && filter.kind == PanelFilter<P>::All) {
        FrameView<P> view(stored, std::nullopt);
        view.state.edge_areas = edges(stored);
        return view;
    }
    FrameState<P> state;
    for (const auto& p : stored.panels())
        if (hidden(p)) state.hidden.push_back(p);
    PathMap main;
    Layout<P> owned;
    if (max_node) {
        if (auto r = frame::prune(max_node->first, max_node->second, {}, hidden, main)) owned.root.emplace(std::move(*r));
        state.maximized = maximized;
        state.tree_paths = std::move(main);
        FrameView<P> view(stored, std::move(owned));
        view.state = std::move(state);
        return view;
    }
    if (stored.root) {
        if (auto r = frame::prune(*stored.root, {}, {}, hidden, main)) owned.root.emplace(std::move(*r));
    }
    for (const auto& w : stored.floating) {
        PathMap own;
        auto r = frame::prune(w.root, {}, {}, hidden, own);
        if (!r) continue;
        Floating<P> kept = w;
        kept.root = std::move(*r);
        if (auto first = tree_panels(kept.root); !first.empty()) state.window_paths[first.front()] = std::move(own);
        owned.floating.push_back(std::move(kept));
    }
    state.tree_paths = std::move(main);
    state.edge_areas = edges(owned);
    FrameView<P> view(stored, std::move(owned));
    view.state = std::move(state);
    return view;
}

// The stored path of a drawn split; `window` is the first panel of the floating window
// being drawn, none for the main tree.
template <class P>
BoolPath original_path(const FrameState<P>& state, const std::optional<P>& window, const BoolPath& drawn) {
    if (!window) {
        if (state.tree_paths) {
            if (auto it = state.tree_paths->find(drawn); it != state.tree_paths->end()) return it->second;
        }
        return drawn;
    }
    if (auto w = state.window_paths.find(*window); w != state.window_paths.end()) {
        if (auto it = w->second.find(drawn); it != w->second.end()) return it->second;
    }
    return drawn;
}

}  // namespace ostrel::ui::docking
