#pragma once
// A docking layout: the main window's tree and the floating windows. The layout is
// changed only through actions, each applied as a transaction on a working copy that is
// validated before it replaces the layout, so a refused action leaves it as it was. The
// in-place core and the operations that cut units out and put them back are private:
// done outside a working copy, a failed insertion would lose the panels it carried.

#include <expected>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ostrel/ui/docking/model.hpp"
#include "ostrel/ui/docking/node_ops.hpp"
#include "ostrel/ui/docking/numbers.hpp"
#include "ostrel/ui/docking/tree.hpp"
#include "ostrel/ui/docking/window_id.hpp"

namespace ostrel::ui::docking {

template <class T>
using Result = std::expected<T, LayoutError>;

template <PanelType P>
class Layout;

namespace detail {
template <class P>
struct Runner;
}  // namespace detail

template <PanelType P>
class Layout {
public:
    using PermissionFn = std::function<Permissions(const P&)>;
    using PanelTest = std::function<bool(const P&)>;

    std::optional<Node<P>> root;
    std::vector<Floating<P>> floating;

    friend bool operator==(const Layout&, const Layout&) = default;

    // Queries.
    std::vector<P> panels() const;
    bool contains(const P& p) const;
    bool same_group(const P& a, const P& b) const;
    Result<const Column<P>*> column_of(const P& p) const;
    Result<std::vector<P>> closed_by(const Action<P>& a) const;
    Result<Location<P>> location(const P& p) const;
    std::vector<P> move_targets(const P& p, const PermissionFn& perms) const;

    // Lookups.
    std::optional<Place> place(const P& p) const;
    std::unordered_map<P, Place> places() const;
    std::optional<std::size_t> index_in(const Place& at, const P& p) const;
    const Column<P>* column(const Place& at) const;
    Column<P>* column_mut(const Place& at);
    const Group<P>* group(const Place& at) const;
    Group<P>* group_mut(const Place& at);
    Result<std::vector<P>> members(const P& p, UnitKind kind) const;
    std::optional<NodePath> dock_path(Side side) const;
    NodePath edge_path(Zone zone, const PanelTest& edge) const;
    bool edge_narrows(Zone zone, const PanelTest& edge) const;
    std::optional<P> edge_anchor(bool wanted, const PanelTest& edge, const PanelTest& skip) const;
    Layout shape() const;
    bool same_arrangement(const Layout& other) const;

    // Changes.
    Result<std::vector<P>> apply(Action<P> a);
    Result<std::vector<P>> apply_with_permissions(Action<P> a, const PermissionFn& perms);
    std::optional<StackEntry<P>> take(const P& p);
    Result<void> insert(StackEntry<P> entry, const P& anchor, const Placement<P>& where,
                        const PanelTest& pinned);
    Result<void> validate() const;
    Result<void> restore(const P& p, const Location<P>& loc);

private:
    friend struct detail::Runner<P>;

    // Runs one action in place; only ever called on a working copy that is thrown away
    // when it fails, since a failure can leave the copy without the panels it moved.
    Result<void> apply_inner(Action<P> a, const PanelTest& pinned);

    Result<Moving<P>> take_unit(const P& p, UnitKind kind);
    std::optional<Node<P>> take_node_in(bool in_window, std::size_t window, const NodePath& path);
    Result<void> merge(const Place& at, std::optional<std::size_t> position, Moving<P> unit);
    Result<void> insert_moving(Moving<P> unit, const Target<P>& to, const PanelTest& pinned);
    Result<void> insert_at(Moving<P> unit, const target::At<P>& at, const PanelTest& pinned);
    Result<void> insert_new_dock(Moving<P> unit, Side side);
    Result<void> insert_float(Moving<P> unit, const std::optional<Rect>& rect);
    Result<void> apply_checked(Action<P> a, const PanelTest& pinned, std::vector<P>& closed);
    std::optional<Action<P>> open_rewrite(const Action<P>& a, const PermissionFn* perms) const;
    Result<void> check_permissions(const Action<P>& a, const PermissionFn& perms) const;
    bool in_floating(const P& p) const;
    Node<P>* tree_of(const Place& at);
    const Node<P>* tree_of(const Place& at) const;
    Result<void> restore_on_copy(const P& p, const Location<P>& loc);
    Result<void> restore_beside(const P& p, const Location<P>& loc);
};

template <class P>
Floating<P> single_window(std::vector<P> panels, Rect rect) {
    return Floating<P>{fresh_window_id(), make_tabs(std::move(panels)), rect, {}, {}, {}, false};
}

template <class P>
bool window_contains(const Floating<P>& w, const P& p) {
    auto ps = tree_panels(w.root);
    return std::find(ps.begin(), ps.end(), p) != ps.end();
}

template <class P>
bool placement_allowed(const Placement<P>& where, const Permissions& anchor, bool anchor_floating);

template <PanelType P>
Result<Placement<P>> placement_for_zone(const Layout<P>& layout, const P& anchor, Zone zone, bool mirror);

}  // namespace ostrel::ui::docking

#include "ostrel/ui/docking/layout_queries.hpp"
#include "ostrel/ui/docking/layout_lookup.hpp"
#include "ostrel/ui/docking/layout_validate.hpp"
#include "ostrel/ui/docking/layout_actions.hpp"
#include "ostrel/ui/docking/layout_permissions.hpp"
#include "ostrel/ui/docking/layout_moving.hpp"
#include "ostrel/ui/docking/layout_restore.hpp"
