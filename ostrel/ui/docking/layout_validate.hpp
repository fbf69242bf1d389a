#pragma once
// Whether a layout is acceptable at all: limits, one place per panel, valid active tabs,
// finite bounded geometry and edge docks only at the edges of the main tree. The first
// failure in walk order is reported. Included by layout.hpp.

#include <unordered_set>

namespace ostrel::ui::docking {

namespace detail {
template <class P>
struct Seen {
    std::unordered_set<P> panels;
    std::size_t visited = 0;

    Result<void> add(const P& p) {
        if (panels.size() >= MAX_PANELS) return std::unexpected(LayoutError::TooLarge);
        if (!panels.insert(p).second) return std::unexpected(LayoutError::DuplicatePanel);
        return {};
    }
};

template <class P>
Result<void> check_leaf(const Node<P>& n, Seen<P>& seen) {
    if (const auto* t = n.tabs()) {
        if (t->panels.empty()) return std::unexpected(LayoutError::BadGeometry);
        if (t->panels.size() > MAX_ENTRIES) return std::unexpected(LayoutError::TooLarge);
        if (t->active >= t->panels.size()) return std::unexpected(LayoutError::ActiveOutOfBounds);
        for (const auto& p : t->panels)
            if (auto ok = seen.add(p); !ok) return ok;
    } else if (const auto* s = n.stack()) {
        if (s->entries.empty()) return std::unexpected(LayoutError::BadGeometry);
        if (s->entries.size() > MAX_ENTRIES) return std::unexpected(LayoutError::TooLarge);
        for (const auto& e : s->entries) {
            if (!opt_ok(e.height, nonneg_amount)) return std::unexpected(LayoutError::BadGeometry);
            if (auto ok = seen.add(e.panel); !ok) return ok;
        }
    }
    return {};
}

template <class P>
Result<void> check_dock(const node::Dock<P>& d, Seen<P>& seen) {
    if (d.columns.size() > MAX_ENTRIES) return std::unexpected(LayoutError::TooLarge);
    for (const auto& c : d.columns) {
        if (!positive_amount(c.width) || !opt_ok(c.iconic_width, positive_amount))
            return std::unexpected(LayoutError::BadGeometry);
        if (c.groups.empty()) return std::unexpected(LayoutError::BadGeometry);
        seen.visited += c.groups.size() + 1;
        if (seen.visited > MAX_WALK) return std::unexpected(LayoutError::TooLarge);
        for (const auto& g : c.groups) {
            if (g.panels.empty()) return std::unexpected(LayoutError::BadGeometry);
            if (!opt_ok(g.height, nonneg_amount) || !opt_ok(g.flyout_width, positive_amount) ||
                !opt_ok(g.flyout_offset, finite_bounded))
                return std::unexpected(LayoutError::BadGeometry);
            if (g.panels.size() > MAX_ENTRIES) return std::unexpected(LayoutError::TooLarge);
            if (g.active >= g.panels.size()) return std::unexpected(LayoutError::ActiveOutOfBounds);
            for (const auto& p : g.panels)
                if (auto ok = seen.add(p); !ok) return ok;
        }
    }
    return {};
}

// Walks one tree. In the main tree a Start dock may only sit along first children of
// horizontal splits from the root and an End dock along second children.
template <class P>
Result<void> check_tree(const Node<P>& root, Seen<P>& seen, bool main) {
    struct Entry {
        const Node<P>* node;
        std::size_t depth;
        bool start_ok;
        bool end_ok;
    };
    std::vector<Entry> todo{{&root, 1, main, main}};
    bool had_start = false;
    bool had_end = false;
    while (!todo.empty()) {
        Entry e = todo.back();
        todo.pop_back();
        ++seen.visited;
        if (e.depth > MAX_DEPTH || seen.visited > MAX_WALK) return std::unexpected(LayoutError::TooLarge);
        if (const auto* s = e.node->split()) {
            if (!split_size_value(s->size)) return std::unexpected(LayoutError::BadGeometry);
            const bool h = s->axis == SplitAxis::Horizontal;
            // Pushed second first so that the first child is checked first.
            if (s->second) todo.push_back({s->second.get(), e.depth + 1, false, e.end_ok && h});
            if (s->first) todo.push_back({s->first.get(), e.depth + 1, e.start_ok && h, false});
        } else if (const auto* d = e.node->dock()) {
            if (!main) return std::unexpected(LayoutError::UnsupportedPlacement);
            bool& had = d->side == Side::Start ? had_start : had_end;
            const bool allowed = d->side == Side::Start ? e.start_ok : e.end_ok;
            if (!allowed || had) return std::unexpected(LayoutError::UnsupportedPlacement);
            had = true;
            if (auto ok = check_dock(*d, seen); !ok) return ok;
        } else if (auto ok = check_leaf(*e.node, seen); !ok) {
            return ok;
        }
    }
    return {};
}
}  // namespace detail

template <PanelType P>
Result<void> Layout<P>::validate() const {
    if (floating.size() > MAX_WINDOWS) return std::unexpected(LayoutError::TooLarge);
    detail::Seen<P> seen;
    if (root) {
        if (auto ok = detail::check_tree(*root, seen, true); !ok) return ok;
    }
    for (const auto& w : floating) {
        if (!valid_rect(w.rect) || (w.native && !valid_rect(*w.native)) ||
            !valid_monitor(w.monitor, w.monitor_size))
            return std::unexpected(LayoutError::BadGeometry);
        if (auto ok = detail::check_tree(w.root, seen, false); !ok) return ok;
    }
    return {};
}

}  // namespace ostrel::ui::docking
