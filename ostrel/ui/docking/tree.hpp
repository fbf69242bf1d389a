#pragma once
// Walks and rebuilds of one layout tree: its leaves with their paths, its panels, its
// leaves seen as edge-dock groups, and the conversions between groups and trees. Every
// walk uses an explicit stack and stops at the shared node and panel limits, so a
// malformed tree cannot make it run without end.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel/ui/docking/model.hpp"

namespace ostrel::ui::docking {

template <class P>
struct Leaf {
    const Node<P>* node;
    NodePath path;
};

template <class P>
std::vector<Leaf<P>> leaves(const Node<P>& root) {
    std::vector<Leaf<P>> out;
    std::vector<std::pair<const Node<P>*, NodePath>> todo;
    todo.emplace_back(&root, NodePath{});
    std::size_t popped = 0;
    while (!todo.empty() && popped < MAX_WALK) {
        auto [n, path] = std::move(todo.back());
        todo.pop_back();
        ++popped;
        if (const auto* s = n->split()) {
            if (s->second) {
                NodePath p2 = path;
                p2.push_back(1);
                todo.emplace_back(s->second.get(), std::move(p2));
            }
            if (s->first) {
                path.push_back(0);
                todo.emplace_back(s->first.get(), std::move(path));
            }
        } else {
            out.push_back({n, std::move(path)});
        }
    }
    return out;
}

// Appends a leaf's panels, at most up to `cap` panels in the list.
template <class P>
void leaf_panels(const Node<P>& n, std::vector<P>& out, std::size_t cap) {
    auto add = [&](const P& p) {
        if (out.size() < cap) out.push_back(p);
    };
    if (const auto* t = n.tabs()) {
        for (const auto& p : t->panels) add(p);
    } else if (const auto* s = n.stack()) {
        for (const auto& e : s->entries) add(e.panel);
    } else if (const auto* d = n.dock()) {
        for (const auto& c : d->columns)
            for (const auto& g : c.groups)
                for (const auto& p : g.panels) add(p);
    }
}

template <class P>
std::vector<P> tree_panels(const Node<P>& root) {
    std::vector<P> out;
    for (const auto& leaf : leaves(root)) {
        if (out.size() >= MAX_PANELS) break;
        leaf_panels(*leaf.node, out, MAX_PANELS);
    }
    return out;
}

template <class P>
std::vector<Group<P>> tree_groups(const Node<P>& root) {
    std::vector<Group<P>> out;
    for (const auto& leaf : leaves(root)) {
        const Node<P>& n = *leaf.node;
        if (const auto* t = n.tabs()) {
            out.push_back(Group<P>::of(t->panels, t->active));
        } else if (const auto* s = n.stack()) {
            Group<P> g;
            for (const auto& e : s->entries) g.panels.push_back(e.panel);
            out.push_back(std::move(g));
        } else if (const auto* d = n.dock()) {
            for (const auto& c : d->columns)
                for (const auto& g : c.groups) out.push_back(g);
        }
    }
    return out;
}

template <class P>
std::optional<P> first_active(const Node<P>& root) {
    auto ls = leaves(root);
    if (ls.empty()) return std::nullopt;
    const Node<P>& n = *ls.front().node;
    if (const auto* t = n.tabs()) {
        if (t->active < t->panels.size()) return t->panels[t->active];
        return std::nullopt;
    }
    if (const auto* s = n.stack()) {
        if (!s->entries.empty()) return s->entries.front().panel;
    }
    return std::nullopt;
}

template <class P>
Node<P> flatten(const std::vector<Group<P>>& groups) {
    node::Tabs<P> t;
    for (const auto& g : groups) t.panels.insert(t.panels.end(), g.panels.begin(), g.panels.end());
    if (!groups.empty() && !groups.front().panels.empty())
        t.active = std::min(groups.front().active, groups.front().panels.size() - 1);
    return Node<P>(std::move(t));
}

// One tab set per group stacked top to bottom, sized by the groups' heights.
template <class P>
std::optional<Node<P>> stack_tree(std::vector<Group<P>> groups) {
    auto valid = [](const std::optional<float>& h) { return h && *h > 0.0F && std::isfinite(*h); };
    float sum = 0.0F;
    std::size_t count = 0;
    for (const auto& g : groups) {
        if (valid(g.height)) {
            sum += *g.height;
            ++count;
        }
    }
    const float fallback = count > 0 ? sum / static_cast<float>(count) : 1.0F;
    std::optional<Node<P>> tree;
    float total = 0.0F;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const float weight = valid(it->height) ? *it->height : fallback;
        total += weight;
        Node<P> leaf = make_tabs(std::move(it->panels), it->active);
        if (!tree) {
            tree.emplace(std::move(leaf));
        } else {
            const float ratio = std::clamp(weight / total, 0.0F, 1.0F);
            tree.emplace(make_split(SplitAxis::Vertical, SplitSize::ratio(ratio), std::move(leaf),
                                    std::move(*tree)));
        }
    }
    return tree;
}

template <class P>
void splice(std::vector<P>& tabs, std::size_t& active, std::size_t position,
            const std::vector<P>& added, std::size_t added_active) {
    const std::size_t at = std::min(position, tabs.size());
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    const std::size_t last = added.empty() ? 0 : added.size() - 1;
    active = at + std::min(added_active, last);
}

// The node at a path, passing split nodes only; none when the path leaves the tree.
template <class N>
N* node_at(N* root, const NodePath& path) {
    N* n = root;
    for (auto step : path) {
        if (n == nullptr) return nullptr;
        auto* s = n->split();
        if (s == nullptr) return nullptr;
        n = step == 0 ? s->first.get() : s->second.get();
    }
    return n;
}

template <class P>
const Node<P>* path_node(const Node<P>& root, const NodePath& path) {
    return node_at(&root, path);
}

template <class P>
Node<P>* path_node(Node<P>& root, const NodePath& path) {
    return node_at(&root, path);
}

inline SplitAxis zone_axis(Zone z) {
    return (z == Zone::Top || z == Zone::Bottom) ? SplitAxis::Vertical : SplitAxis::Horizontal;
}
inline bool zone_goes_first(Zone z) { return z == Zone::Left || z == Zone::Top; }

template <class P>
bool split_frame(Node<P>& root, const NodePath& path, Node<P> added, Zone zone) {
    Node<P>* at = path_node(root, path);
    if (at == nullptr) return false;
    Node<P> old = std::move(*at);
    if (zone_goes_first(zone)) {
        *at = make_split(zone_axis(zone), SplitSize::ratio(0.5F), std::move(added), std::move(old));
    } else {
        *at = make_split(zone_axis(zone), SplitSize::ratio(0.5F), std::move(old), std::move(added));
    }
    return true;
}

// The depth of the enclosing split that a sized split resizes: first the nearest split of
// the zone's axis whose divider lies on the zone's side, else the nearest on the other side.
template <class P>
std::optional<std::size_t> sized_split_depth(const NodePath& path, Zone zone,
                                             const std::vector<const Node<P>*>& along,
                                             SplitAxis axis) {
    if (zone == Zone::Center || path.empty()) return std::nullopt;
    const std::uint8_t far = zone_goes_first(zone) ? 1 : 0;
    auto pass = [&](bool same) -> std::optional<std::size_t> {
        for (std::size_t d = path.size(); d-- > 0;) {
            if (d >= along.size() || along[d] == nullptr) continue;
            const auto* s = along[d]->split();
            if (s == nullptr || s->axis != axis) continue;
            if ((path[d] == far) == same) return d;
        }
        return std::nullopt;
    };
    if (auto d = pass(true)) return d;
    return pass(false);
}

template <class P>
bool split_frame_sized(Node<P>& root, const NodePath& path, Node<P> added, Zone zone,
                       SplitSize size, SplitSize outer) {
    if (zone == Zone::Center || path.empty()) return false;
    std::vector<const Node<P>*> along;
    const Node<P>* n = &root;
    for (auto step : path) {
        along.push_back(n);
        const auto* s = n ? n->split() : nullptr;
        if (s == nullptr) return false;
        n = step == 0 ? s->first.get() : s->second.get();
    }
    auto depth = sized_split_depth<P>(path, zone, along, zone_axis(zone));
    if (!depth) return false;
    NodePath to_enclosing(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(*depth));
    auto* enclosing = path_node(root, to_enclosing)->split();
    if (enclosing->first->dock() || enclosing->second->dock()) return false;
    enclosing->size = outer;
    if (!split_frame(root, path, std::move(added), zone)) return false;
    path_node(root, path)->split()->size = size;
    return true;
}

}  // namespace ostrel::ui::docking
