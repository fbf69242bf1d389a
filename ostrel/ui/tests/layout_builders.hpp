#pragma once
// Small builders for layouts in tests, so a case reads like the arrangement it holds.

#include <vector>

#include "ostrel/ui/docking/layout.hpp"
#include "test_panel.hpp"

namespace ostrel::ui::testing {

using namespace ostrel::ui::docking;
using Lay = Layout<Pan>;
using N = Node<Pan>;

inline N tabs(std::vector<Pan> ps, std::size_t active = 0) { return make_tabs(std::move(ps), active); }

inline N hsplit(N a, N b, float r = 0.5F) {
    return make_split(SplitAxis::Horizontal, SplitSize::ratio(r), std::move(a), std::move(b));
}
inline N vsplit(N a, N b, float r = 0.5F) {
    return make_split(SplitAxis::Vertical, SplitSize::ratio(r), std::move(a), std::move(b));
}

inline N stack(std::vector<StackEntry<Pan>> es) { return N(node::Stack<Pan>{std::move(es)}); }

inline Group<Pan> grp(std::vector<Pan> ps, std::size_t active = 0) { return Group<Pan>::of(std::move(ps), active); }

inline Column<Pan> col(std::vector<Group<Pan>> gs, float width = 240.0F) {
    return Column<Pan>{std::move(gs), width, false, std::nullopt};
}

inline N dock(Side side, std::vector<Column<Pan>> cs) { return N(node::Dock<Pan>{side, std::move(cs)}); }

inline Floating<Pan> window(std::uint64_t id, N root, Rect rect = {10, 10, 200, 200}) {
    return Floating<Pan>{id, std::move(root), rect, {}, {}, {}, false};
}

inline Lay layout(N root) {
    Lay l;
    l.root.emplace(std::move(root));
    return l;
}

inline Lay layout(N root, std::vector<Floating<Pan>> ws) {
    Lay l = layout(std::move(root));
    l.floating = std::move(ws);
    return l;
}

// Same value and the same window ids.
inline bool identical(const Lay& a, const Lay& b) {
    if (!(a == b) || a.floating.size() != b.floating.size()) return false;
    for (std::size_t i = 0; i < a.floating.size(); ++i)
        if (a.floating[i].id != b.floating[i].id) return false;
    return true;
}

}  // namespace ostrel::ui::testing
