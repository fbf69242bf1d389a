#pragma once
// The value types of the docking layout: a tree of splits, tab sets, stacks and edge
// docks for the main window, floating windows with trees of their own, and the records
// that say where a panel sits, where a moved unit goes and where a closed panel returns.
// Everything is generic over the application's panel type, which the library only
// copies, compares and hashes. Trees can arrive from outside unchecked, so a node is
// copied, compared and destroyed without recursion.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "ostrel/ui/layout/geometry.hpp"

namespace ostrel::ui::docking {

using geometry::Rect;
using geometry::Size2;
using geometry::SplitAxis;
using geometry::SplitSize;

template <class P>
concept PanelType = std::copyable<P> && std::equality_comparable<P> && requires(const P& p) {
    { std::hash<P>{}(p) } -> std::convertible_to<std::size_t>;
};

// The application's persisted panel names, for the JSON forms (see layout_json.hpp).
template <class P>
struct PanelNames;

// Limits shared by every operation on a layout.
inline constexpr std::size_t MAX_PANELS = 4096;
inline constexpr std::size_t MAX_WINDOWS = 4096;
inline constexpr std::size_t MAX_ENTRIES = 4096;
inline constexpr std::size_t MAX_DEPTH = 64;
inline constexpr std::size_t MAX_WALK = 8192;
inline constexpr std::size_t MAX_EDGE_STEPS = 64;
inline constexpr float MAX_COORD = 1'000'000.0F;

struct LayoutError {
    enum Kind : std::uint8_t {
        TooLarge,
        DuplicatePanel,
        MissingPanel,
        MissingTarget,
        ActiveOutOfBounds,
        BadGeometry,
        UnsupportedPlacement,
        NotPermitted,
        NewerVersion,
    };
    Kind kind;

    constexpr LayoutError(Kind k) : kind(k) {}  // NOLINT: a kind is its error
    constexpr std::string_view message() const {
        switch (kind) {
        case TooLarge: return "docking layout exceeds its size or depth limit";
        case DuplicatePanel: return "panel occurs in more than one docking location";
        case MissingPanel: return "source panel is not present in the docking layout";
        case MissingTarget: return "docking destination is no longer present";
        case ActiveOutOfBounds: return "active docking tab is out of bounds";
        case BadGeometry: return "docking geometry is not finite and bounded";
        case UnsupportedPlacement: return "docking destination does not support this placement";
        case NotPermitted: return "this panel does not allow the requested docking operation";
        case NewerVersion: return "docking data was saved by a newer version";
        }
        return "docking layout error";
    }
    friend constexpr bool operator==(LayoutError a, LayoutError b) { return a.kind == b.kind; }
};

enum class Zone : std::uint8_t { Center, Left, Right, Top, Bottom };
enum class Side : std::uint8_t { Start, End };

template <class P>
struct StackEntry {
    P panel;
    bool open = true;
    std::optional<float> height;
    friend bool operator==(const StackEntry&, const StackEntry&) = default;
};

template <class P>
struct Group {
    std::vector<P> panels;
    std::size_t active = 0;
    bool minimized = false;
    std::optional<float> height;
    std::optional<float> flyout_width;
    std::optional<float> flyout_offset;

    static Group of(std::vector<P> panels, std::size_t active = 0) {
        Group g;
        g.panels = std::move(panels);
        g.active = active;
        return g;
    }
    friend bool operator==(const Group&, const Group&) = default;
};

template <class P>
struct Column {
    std::vector<Group<P>> groups;
    float width = 240.0F;
    bool iconic = false;
    std::optional<float> iconic_width;
    friend bool operator==(const Column&, const Column&) = default;
};

struct ColumnLocation {
    Side side = Side::Start;
    float width = 0.0F;
    bool iconic = false;
    std::optional<float> iconic_width;
    friend bool operator==(const ColumnLocation&, const ColumnLocation&) = default;
};

struct GroupLocation {
    bool minimized = false;
    std::optional<float> height;
    std::optional<float> flyout_width;
    std::optional<float> flyout_offset;
    std::optional<ColumnLocation> column;
    friend bool operator==(const GroupLocation&, const GroupLocation&) = default;
};

template <class P>
struct Node;

namespace node {
template <class P>
struct Split {
    SplitAxis axis = SplitAxis::Horizontal;
    SplitSize size;
    std::unique_ptr<Node<P>> first;
    std::unique_ptr<Node<P>> second;
};
template <class P>
struct Tabs {
    std::vector<P> panels;
    std::size_t active = 0;
    friend bool operator==(const Tabs&, const Tabs&) = default;
};
template <class P>
struct Stack {
    std::vector<StackEntry<P>> entries;
    friend bool operator==(const Stack&, const Stack&) = default;
};
template <class P>
struct Dock {
    Side side = Side::Start;
    std::vector<Column<P>> columns;
    friend bool operator==(const Dock&, const Dock&) = default;
};
}  // namespace node

template <class P>
struct Node {
    using Kind = std::variant<node::Split<P>, node::Tabs<P>, node::Stack<P>, node::Dock<P>>;
    Kind v;

    Node(node::Tabs<P> t) : v(std::move(t)) {}   // NOLINT: a leaf is a node
    Node(node::Stack<P> s) : v(std::move(s)) {}  // NOLINT
    Node(node::Dock<P> d) : v(std::move(d)) {}   // NOLINT
    Node(node::Split<P> s) : v(std::move(s)) {}  // NOLINT

    Node(const Node& other) : v(shallow(other)) { copy_children(other); }
    Node(Node&&) noexcept = default;
    Node& operator=(const Node& other) {
        if (this != &other) *this = Node(other);
        return *this;
    }
    Node& operator=(Node&& other) noexcept {
        if (this != &other) {
            Node old(std::move(*this));
            v = std::move(other.v);
        }
        return *this;
    }
    ~Node() { drain(); }

    node::Split<P>* split() { return std::get_if<node::Split<P>>(&v); }
    const node::Split<P>* split() const { return std::get_if<node::Split<P>>(&v); }
    node::Tabs<P>* tabs() { return std::get_if<node::Tabs<P>>(&v); }
    const node::Tabs<P>* tabs() const { return std::get_if<node::Tabs<P>>(&v); }
    node::Stack<P>* stack() { return std::get_if<node::Stack<P>>(&v); }
    const node::Stack<P>* stack() const { return std::get_if<node::Stack<P>>(&v); }
    node::Dock<P>* dock() { return std::get_if<node::Dock<P>>(&v); }
    const node::Dock<P>* dock() const { return std::get_if<node::Dock<P>>(&v); }

    friend bool operator==(const Node& a, const Node& b) {
        std::vector<std::pair<const Node*, const Node*>> todo{{&a, &b}};
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (x->v.index() != y->v.index()) return false;
            if (const auto* sx = x->split()) {
                const auto* sy = y->split();
                if (sx->axis != sy->axis || !(sx->size == sy->size)) return false;
                if (!same_presence(sx->first, sy->first) || !same_presence(sx->second, sy->second))
                    return false;
                if (sx->first) todo.emplace_back(sx->first.get(), sy->first.get());
                if (sx->second) todo.emplace_back(sx->second.get(), sy->second.get());
            } else if (!same_leaf(*x, *y)) {
                return false;
            }
        }
        return true;
    }

private:
    static bool same_leaf(const Node& x, const Node& y) {
        return std::visit([&](const auto& alt) {
            using T = std::decay_t<decltype(alt)>;
            if constexpr (std::is_same_v<T, node::Split<P>>) {
                return false;
            } else {
                return alt == std::get<T>(y.v);
            }
        }, x.v);
    }
    static bool same_presence(const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
        return static_cast<bool>(a) == static_cast<bool>(b);
    }
    static Kind shallow(const Node& n) {
        if (const auto* s = n.split()) return node::Split<P>{s->axis, s->size, nullptr, nullptr};
        return std::visit([](const auto& alt) -> Kind {
            if constexpr (std::is_same_v<std::decay_t<decltype(alt)>, node::Split<P>>) {
                return node::Split<P>{};
            } else {
                return alt;
            }
        }, n.v);
    }
    void copy_children(const Node& from) {
        std::vector<std::pair<const Node*, Node*>> todo{{&from, this}};
        while (!todo.empty()) {
            auto [src, dst] = todo.back();
            todo.pop_back();
            const auto* s = src->split();
            if (s == nullptr) continue;
            auto* d = dst->split();
            if (s->first) {
                d->first = std::unique_ptr<Node>(new Node(shallow(*s->first), 0));
                todo.emplace_back(s->first.get(), d->first.get());
            }
            if (s->second) {
                d->second = std::unique_ptr<Node>(new Node(shallow(*s->second), 0));
                todo.emplace_back(s->second.get(), d->second.get());
            }
        }
    }
    Node(Kind k, int) : v(std::move(k)) {}
    // Tear the subtree down level by level so that a deep chain of splits never
    // recurses through nested destructors.
    void drain() {
        auto* s = split();
        if (s == nullptr) return;
        std::vector<std::unique_ptr<Node>> pending;
        if (s->first) pending.push_back(std::move(s->first));
        if (s->second) pending.push_back(std::move(s->second));
        while (!pending.empty()) {
            std::unique_ptr<Node> n = std::move(pending.back());
            pending.pop_back();
            if (auto* c = n->split()) {
                if (c->first) pending.push_back(std::move(c->first));
                if (c->second) pending.push_back(std::move(c->second));
            }
        }
    }
};

template <class P>
Node<P> make_split(SplitAxis axis, SplitSize size, Node<P> first, Node<P> second) {
    return Node<P>(node::Split<P>{axis, size, std::make_unique<Node<P>>(std::move(first)),
                                  std::make_unique<Node<P>>(std::move(second))});
}

template <class P>
Node<P> make_tabs(std::vector<P> panels, std::size_t active = 0) {
    return Node<P>(node::Tabs<P>{std::move(panels), active});
}

struct Monitor {
    std::optional<std::string> name;
    Rect rect{};
    float scale = 1.0F;
    std::optional<Rect> work_area;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

template <class P>
struct Floating {
    std::uint64_t id = 0;
    Node<P> root;
    Rect rect{};
    std::optional<Rect> native;
    std::optional<Monitor> monitor;
    std::optional<Size2> monitor_size;
    bool minimized = false;

    // The id names the window, it is not part of what the window looks like.
    friend bool operator==(const Floating& a, const Floating& b) {
        return a.root == b.root && a.rect == b.rect && a.native == b.native &&
               a.monitor == b.monitor && a.monitor_size == b.monitor_size &&
               a.minimized == b.minimized;
    }
};

namespace placement {
template <class P>
struct Tab {
    std::optional<P> before;
    friend bool operator==(const Tab&, const Tab&) = default;
};
struct Split {
    Zone zone;
    friend bool operator==(const Split&, const Split&) = default;
};
struct SplitSized {
    Zone zone;
    SplitSize size;
    SplitSize outer;
    friend bool operator==(const SplitSized&, const SplitSized&) = default;
};
struct Group {
    bool below = false;
    std::optional<float> height;
    friend bool operator==(const Group&, const Group&) = default;
};
struct Column {
    bool after = false;
    friend bool operator==(const Column&, const Column&) = default;
};
struct Edge {
    Zone zone;
    friend bool operator==(const Edge&, const Edge&) = default;
};
}  // namespace placement

template <class P>
using Placement = std::variant<placement::Tab<P>, placement::Split, placement::SplitSized,
                               placement::Group, placement::Column, placement::Edge>;

template <class P>
struct Location {
    std::optional<Rect> floating;
    std::optional<P> anchor;
    Placement<P> placement = placement::Tab<P>{};
    std::optional<SplitSize> size;
    std::optional<std::pair<bool, std::optional<float>>> stack;
    std::vector<P> sibling;
    std::optional<GroupLocation> group;
    friend bool operator==(const Location&, const Location&) = default;
};

// A node path: one byte per split passed from the root, 0 for the first child.
using NodePath = std::vector<std::uint8_t>;

namespace place {
struct Tree {
    NodePath path;
    friend bool operator==(const Tree&, const Tree&) = default;
};
struct Edge {
    NodePath path;
    std::size_t column = 0;
    std::size_t group = 0;
    friend bool operator==(const Edge&, const Edge&) = default;
};
struct Floating {
    std::size_t window = 0;
    NodePath path;
    friend bool operator==(const Floating&, const Floating&) = default;
};
}  // namespace place

using Place = std::variant<place::Tree, place::Edge, place::Floating>;

namespace target {
template <class P>
struct At {
    P anchor;
    Placement<P> placement;
    friend bool operator==(const At&, const At&) = default;
};
struct NewDock {
    Side side;
    friend bool operator==(const NewDock&, const NewDock&) = default;
};
struct Float {
    std::optional<Rect> rect;
    friend bool operator==(const Float&, const Float&) = default;
};
}  // namespace target

template <class P>
using Target = std::variant<target::At<P>, target::NewDock, target::Float>;

enum class UnitKind : std::uint8_t { Group, Column, Window };

// A unit cut out of a layout on its way to a target.
template <class P>
struct Moving {
    std::optional<std::uint64_t> window;
    std::vector<Group<P>> groups;
    std::optional<float> width;
    std::optional<float> iconic_width;
    std::optional<Node<P>> tree;
    std::optional<Rect> rect;
    std::optional<Rect> native;
    bool minimized = false;
    bool iconic = false;

    static Moving group(Group<P> g) {
        Moving m;
        m.groups.push_back(std::move(g));
        return m;
    }
};

struct Permissions {
    bool can_move = true;
    bool can_float = true;
    bool can_close = true;
    bool takes_tabs = true;
    bool takes_splits = true;

    // Neither a tab target nor movable nor closable: fixed in place, like a canvas.
    constexpr bool pinned() const { return !takes_tabs && !can_move && !can_close; }
    static constexpr Permissions all() { return {}; }
    friend bool operator==(const Permissions&, const Permissions&) = default;
};

using BoolPath = std::vector<bool>;

namespace action {
template <class P> struct Move { P panel; P anchor; Placement<P> placement; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &Move::panel}, std::pair{"anchor", &Move::anchor}, std::pair{"placement", &Move::placement}); } friend bool operator==(const Move&, const Move&) = default; };
template <class P> struct Float { P panel; Rect rect; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &Float::panel}, std::pair{"rect", &Float::rect}); } friend bool operator==(const Float&, const Float&) = default; };
template <class P> struct Close { P panel; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &Close::panel}); } friend bool operator==(const Close&, const Close&) = default; };
template <class P> struct Activate { P panel; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &Activate::panel}); } friend bool operator==(const Activate&, const Activate&) = default; };
template <class P> struct Open { P panel; std::optional<P> anchor; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &Open::panel}, std::pair{"anchor", &Open::anchor}); } friend bool operator==(const Open&, const Open&) = default; };
template <class P> struct OpenAt { P panel; P anchor; Placement<P> placement; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &OpenAt::panel}, std::pair{"anchor", &OpenAt::anchor}, std::pair{"placement", &OpenAt::placement}); } friend bool operator==(const OpenAt&, const OpenAt&) = default; };
template <class P> struct MoveFloating { P panel; Rect rect; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &MoveFloating::panel}, std::pair{"rect", &MoveFloating::rect}); } friend bool operator==(const MoveFloating&, const MoveFloating&) = default; };
struct ResizeSplit { BoolPath path; SplitSize size; static constexpr auto fields() { return std::make_tuple(std::pair{"path", &ResizeSplit::path}, std::pair{"size", &ResizeSplit::size}); } friend bool operator==(const ResizeSplit&, const ResizeSplit&) = default; };
template <class P> struct ResizeWindowSplit { P panel; BoolPath path; SplitSize size; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &ResizeWindowSplit::panel}, std::pair{"path", &ResizeWindowSplit::path}, std::pair{"size", &ResizeWindowSplit::size}); } friend bool operator==(const ResizeWindowSplit&, const ResizeWindowSplit&) = default; };
template <class P> struct SetStackOpen { P panel; bool open; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &SetStackOpen::panel}, std::pair{"open", &SetStackOpen::open}); } friend bool operator==(const SetStackOpen&, const SetStackOpen&) = default; };
template <class P> struct ResizeStack { P panel; std::optional<float> height; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &ResizeStack::panel}, std::pair{"height", &ResizeStack::height}); } friend bool operator==(const ResizeStack&, const ResizeStack&) = default; };
template <class P> struct MoveGroup { P panel; Target<P> to; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &MoveGroup::panel}, std::pair{"to", &MoveGroup::to}); } friend bool operator==(const MoveGroup&, const MoveGroup&) = default; };
template <class P> struct MoveColumn { P panel; Target<P> to; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &MoveColumn::panel}, std::pair{"to", &MoveColumn::to}); } friend bool operator==(const MoveColumn&, const MoveColumn&) = default; };
template <class P> struct MoveWindow { P panel; Target<P> to; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &MoveWindow::panel}, std::pair{"to", &MoveWindow::to}); } friend bool operator==(const MoveWindow&, const MoveWindow&) = default; };
template <class P> struct CloseGroup { P panel; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &CloseGroup::panel}); } friend bool operator==(const CloseGroup&, const CloseGroup&) = default; };
template <class P> struct CloseWindow { P panel; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &CloseWindow::panel}); } friend bool operator==(const CloseWindow&, const CloseWindow&) = default; };
template <class P> struct CloseOthers { P panel; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &CloseOthers::panel}); } friend bool operator==(const CloseOthers&, const CloseOthers&) = default; };
template <class P> struct SetMinimized { P panel; bool minimized; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &SetMinimized::panel}, std::pair{"minimized", &SetMinimized::minimized}); } friend bool operator==(const SetMinimized&, const SetMinimized&) = default; };
template <class P> struct SetIconic { P panel; bool iconic; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &SetIconic::panel}, std::pair{"iconic", &SetIconic::iconic}); } friend bool operator==(const SetIconic&, const SetIconic&) = default; };
template <class P> struct ResizeColumn { P panel; float width; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &ResizeColumn::panel}, std::pair{"width", &ResizeColumn::width}); } friend bool operator==(const ResizeColumn&, const ResizeColumn&) = default; };
template <class P> struct ResizeGroup { P panel; std::optional<float> height; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &ResizeGroup::panel}, std::pair{"height", &ResizeGroup::height}); } friend bool operator==(const ResizeGroup&, const ResizeGroup&) = default; };
template <class P> struct ResizeFlyoutWidth { P panel; std::optional<float> width; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &ResizeFlyoutWidth::panel}, std::pair{"width", &ResizeFlyoutWidth::width}); } friend bool operator==(const ResizeFlyoutWidth&, const ResizeFlyoutWidth&) = default; };
template <class P> struct MoveFlyoutTop { P panel; std::optional<float> offset; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &MoveFlyoutTop::panel}, std::pair{"offset", &MoveFlyoutTop::offset}); } friend bool operator==(const MoveFlyoutTop&, const MoveFlyoutTop&) = default; };
template <class P> struct ResizeIconic { P panel; std::optional<float> width; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &ResizeIconic::panel}, std::pair{"width", &ResizeIconic::width}); } friend bool operator==(const ResizeIconic&, const ResizeIconic&) = default; };
template <class P> struct SetNative { P panel; std::optional<Rect> rect; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &SetNative::panel}, std::pair{"rect", &SetNative::rect}); } friend bool operator==(const SetNative&, const SetNative&) = default; };
template <class P> struct SetMonitor { P panel; std::optional<Monitor> monitor; std::optional<Size2> monitor_size; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &SetMonitor::panel}, std::pair{"monitor", &SetMonitor::monitor}, std::pair{"monitor_size", &SetMonitor::monitor_size}); } friend bool operator==(const SetMonitor&, const SetMonitor&) = default; };
template <class P> struct MovePanel { P panel; Target<P> to; static constexpr auto fields() { return std::make_tuple(std::pair{"panel", &MovePanel::panel}, std::pair{"to", &MovePanel::to}); } friend bool operator==(const MovePanel&, const MovePanel&) = default; };
}  // namespace action

template <class P>
using Action = std::variant<
    action::Move<P>, action::Float<P>, action::Close<P>, action::Activate<P>, action::Open<P>,
    action::OpenAt<P>, action::MoveFloating<P>, action::ResizeSplit, action::ResizeWindowSplit<P>,
    action::SetStackOpen<P>, action::ResizeStack<P>, action::MoveGroup<P>, action::MoveColumn<P>,
    action::MoveWindow<P>, action::CloseGroup<P>, action::CloseWindow<P>, action::CloseOthers<P>,
    action::SetMinimized<P>, action::SetIconic<P>, action::ResizeColumn<P>, action::ResizeGroup<P>,
    action::ResizeFlyoutWidth<P>, action::MoveFlyoutTop<P>, action::ResizeIconic<P>,
    action::SetNative<P>, action::SetMonitor<P>, action::MovePanel<P>>;

// The panel an action is about, when it has one.
template <class P>
std::optional<P> action_panel(const Action<P>& a) {
    return std::visit([](const auto& x) -> std::optional<P> {
        if constexpr (requires { x.panel; }) {
            return x.panel;
        } else {
            return std::nullopt;
        }
    }, a);
}

}  // namespace ostrel::ui::docking
