#pragma once
// The JSON form of the layout model: objects keyed by field name (written in byte order
// of keys, as the value tree keeps them), externally tagged enumerations, 32-bit floats
// widened to 64 bits with non-finite ones written as null, and a positional array form
// accepted on reading. A floating window is written compactly when it is one plain tab
// set and read from any of its three historical forms.
//
// The application names its panels by specialising `PanelNames`:
//   static std::span<const std::string_view> names();  // persisted names, in order
//   static std::size_t index(const P&);
//   static P at(std::size_t);

#include <array>
#include <span>
#include <string_view>
#include <unordered_set>

#include "ostrel/ui/docking/layout.hpp"
#include <fmt/format.h>

#include "ostrel/ui/json/read.hpp"

namespace ostrel::ui::docking {

namespace names {
inline constexpr std::array<std::string_view, 5> zone{"Center", "Left", "Right", "Top", "Bottom"};
inline constexpr std::array<std::string_view, 2> side{"Start", "End"};
inline constexpr std::array<std::string_view, 2> axis{"Horizontal", "Vertical"};
inline constexpr std::array<std::string_view, 3> split_size{"Ratio", "FixedFirst", "FixedSecond"};
inline constexpr std::array<std::string_view, 4> node{"Split", "Tabs", "Stack", "Dock"};
inline constexpr std::array<std::string_view, 6> placement{"Tab", "Split", "SplitSized", "Group", "Column", "Edge"};
inline constexpr std::array<std::string_view, 3> target{"At", "NewDock", "Float"};
}  // namespace names

using json::Ctx;
using json::Field;
using json::Read;
using json::ReadError;
using json::Value;

// ---- Panels and small enumerations ----

template <class P>
Value write_panel(const P& p) {
    return std::string(PanelNames<P>::names()[PanelNames<P>::index(p)]);
}

template <class P>
Read<P> read_panel(const Value& v) {
    auto i = json::read_unit_enum(v, PanelNames<P>::names());
    if (!i) return std::unexpected(i.error());
    return PanelNames<P>::at(*i);
}

template <class E, std::size_t N>
Value write_unit(E e, const std::array<std::string_view, N>& ns) {
    return std::string(ns[static_cast<std::size_t>(e)]);
}

template <class E, std::size_t N>
Read<E> read_unit(const Value& v, const std::array<std::string_view, N>& ns) {
    auto i = json::read_unit_enum(v, ns);
    if (!i) return std::unexpected(i.error());
    return static_cast<E>(*i);
}

inline Read<Zone> read_zone(const Value& v) { return read_unit<Zone>(v, names::zone); }
inline Read<Side> read_side(const Value& v) { return read_unit<Side>(v, names::side); }
inline Read<SplitAxis> read_axis(const Value& v) { return read_unit<SplitAxis>(v, names::axis); }

inline Value write_split_size(SplitSize s) {
    return Value{{std::string(names::split_size[s.kind]), json::write_f32(s.value)}};
}

inline Read<SplitSize> read_split_size(const Value& v) {
    auto t = json::read_tag(v, names::split_size);
    if (!t) return std::unexpected(t.error());
    auto payload = json::newtype_payload(*t);
    if (!payload) return std::unexpected(payload.error());
    auto f = json::read_f32(**payload);
    if (!f) return std::unexpected(f.error());
    return SplitSize{static_cast<SplitSize::Kind>(t->index), *f};
}

template <class P>
auto panel_reader() {
    return [](const Value& v) { return read_panel<P>(v); };
}

template <class P>
Value write_panels(const std::vector<P>& ps) {
    Value out = Value::array();
    for (const auto& p : ps) out.push_back(write_panel(p));
    return out;
}

template <class P>
Value write_opt_panel(const std::optional<P>& p) {
    if (!p) return nullptr;
    return write_panel(*p);
}

// ---- Monitor ----

inline Value write_monitor(const Monitor& m) {
    Value out = Value::object();
    out["name"] = m.name ? Value(*m.name) : Value(nullptr);
    out["rect"] = json::write_rect(m.rect);
    out["scale"] = json::write_f32(m.scale);
    if (m.work_area) out["work_area"] = json::write_rect(*m.work_area);
    return out;
}

inline Read<Monitor> read_monitor(const Value& v, Ctx& ctx) {
    Monitor m;
    std::array<Field, 4> fields{{
        {"name", json::into(m.name, json::optional_of(json::read_string)), false, false},
        {"rect", json::into(m.rect, json::read_rect), true, false},
        {"scale", json::into(m.scale, json::read_f32), true, false},
        {"work_area", json::into(m.work_area, json::optional_of(json::read_rect)), false, true},
    }};
    if (auto e = json::read_record(v, "Monitor", fields, true, ctx)) return std::unexpected(*e);
    return m;
}

// ---- Edge-dock records ----

template <class P>
Value write_group(const Group<P>& g) {
    Value out = Value::object();
    out["panels"] = write_panels(g.panels);
    out["active"] = g.active;
    out["minimized"] = g.minimized;
    out["height"] = json::write_opt_f32(g.height);
    if (g.flyout_width) out["flyout_width"] = json::write_f32(*g.flyout_width);
    if (g.flyout_offset) out["flyout_offset"] = json::write_f32(*g.flyout_offset);
    return out;
}

template <class P>
Read<Group<P>> read_group(const Value& v, Ctx& ctx) {
    Group<P> g;
    std::array<Field, 6> fields{{
        {"panels", json::into(g.panels, json::sequence_of(panel_reader<P>())), true, false},
        {"active", json::into(g.active, json::read_u64), true, false},
        {"minimized", json::into(g.minimized, json::read_bool), false, true},
        {"height", json::into(g.height, json::read_opt_f32), false, true},
        {"flyout_width", json::into(g.flyout_width, json::read_opt_f32), false, true},
        {"flyout_offset", json::into(g.flyout_offset, json::read_opt_f32), false, true},
    }};
    if (auto e = json::read_record(v, "Group", fields, true, ctx)) return std::unexpected(*e);
    return g;
}

template <class P>
Value write_column(const Column<P>& c) {
    Value groups = Value::array();
    for (const auto& g : c.groups) groups.push_back(write_group(g));
    Value out = Value::object();
    out["groups"] = std::move(groups);
    out["width"] = json::write_f32(c.width);
    out["iconic"] = c.iconic;
    out["iconic_width"] = json::write_opt_f32(c.iconic_width);
    return out;
}

template <class P>
Read<Column<P>> read_column(const Value& v, Ctx& ctx) {
    Column<P> c;
    auto groups = [&ctx](const Value& x) { return json::sequence_of([&ctx](const Value& g) { return read_group<P>(g, ctx); })(x); };
    std::array<Field, 4> fields{{
        {"groups", json::into(c.groups, groups), true, false},
        {"width", json::into(c.width, json::read_f32), true, false},
        {"iconic", json::into(c.iconic, json::read_bool), false, true},
        {"iconic_width", json::into(c.iconic_width, json::read_opt_f32), false, true},
    }};
    if (auto e = json::read_record(v, "Column", fields, true, ctx)) return std::unexpected(*e);
    return c;
}

inline Value write_column_location(const ColumnLocation& c) {
    return Value{{"side", write_unit(c.side, names::side)},
                 {"width", json::write_f32(c.width)},
                 {"iconic", c.iconic},
                 {"iconic_width", json::write_opt_f32(c.iconic_width)}};
}

inline Read<ColumnLocation> read_column_location(const Value& v, Ctx& ctx) {
    ColumnLocation c;
    std::array<Field, 4> fields{{
        {"side", json::into(c.side, read_side), true, false},
        {"width", json::into(c.width, json::read_f32), true, false},
        {"iconic", json::into(c.iconic, json::read_bool), true, false},
        {"iconic_width", json::into(c.iconic_width, json::read_opt_f32), false, false},
    }};
    if (auto e = json::read_record(v, "ColumnLocation", fields, true, ctx)) return std::unexpected(*e);
    return c;
}

inline Value write_group_location(const GroupLocation& g) {
    Value out = Value::object();
    out["minimized"] = g.minimized;
    out["height"] = json::write_opt_f32(g.height);
    if (g.flyout_width) out["flyout_width"] = json::write_f32(*g.flyout_width);
    if (g.flyout_offset) out["flyout_offset"] = json::write_f32(*g.flyout_offset);
    out["column"] = g.column ? write_column_location(*g.column) : Value(nullptr);
    return out;
}

inline Read<GroupLocation> read_group_location(const Value& v, Ctx& ctx) {
    GroupLocation g;
    auto column = json::optional_of([&ctx](const Value& x) { return read_column_location(x, ctx); });
    std::array<Field, 5> fields{{
        {"minimized", json::into(g.minimized, json::read_bool), true, false},
        {"height", json::into(g.height, json::read_opt_f32), false, false},
        {"flyout_width", json::into(g.flyout_width, json::read_opt_f32), false, true},
        {"flyout_offset", json::into(g.flyout_offset, json::read_opt_f32), false, true},
        {"column", json::into(g.column, column), false, false},
    }};
    if (auto e = json::read_record(v, "GroupLocation", fields, true, ctx)) return std::unexpected(*e);
    return g;
}

// ---- Placement and target ----

template <class P>
Value write_placement(const Placement<P>& where) {
    const std::string tag(names::placement[where.index()]);
    if (const auto* t = std::get_if<placement::Tab<P>>(&where)) return Value{{tag, Value{{"before", write_opt_panel(t->before)}}}};
    if (const auto* s = std::get_if<placement::Split>(&where)) return Value{{tag, write_unit(s->zone, names::zone)}};
    if (const auto* s = std::get_if<placement::SplitSized>(&where))
        return Value{{tag, Value{{"zone", write_unit(s->zone, names::zone)},
                                 {"size", write_split_size(s->size)},
                                 {"outer", write_split_size(s->outer)}}}};
    if (const auto* g = std::get_if<placement::Group>(&where)) {
        Value body{{"below", g->below}};
        if (g->height) body["height"] = json::write_f32(*g->height);
        return Value{{tag, std::move(body)}};
    }
    if (const auto* c = std::get_if<placement::Column>(&where)) return Value{{tag, Value{{"after", c->after}}}};
    return Value{{tag, write_unit(std::get<placement::Edge>(where).zone, names::zone)}};
}

template <class P>
Read<Placement<P>> read_placement(const Value& v, Ctx& ctx) {
    auto t = json::read_tag(v, names::placement);
    if (!t) return std::unexpected(t.error());
    auto zone_of = [&]() -> Read<Zone> {
        auto payload = json::newtype_payload(*t);
        if (!payload) return std::unexpected(payload.error());
        return read_zone(**payload);
    };
    if (t->index == 1 || t->index == 5) {
        auto z = zone_of();
        if (!z) return std::unexpected(z.error());
        if (t->index == 1) return Placement<P>{placement::Split{*z}};
        return Placement<P>{placement::Edge{*z}};
    }
    auto payload = json::struct_payload(*t);
    if (!payload) return std::unexpected(payload.error());
    const Value& body = **payload;
    switch (t->index) {
    case 0: {
        placement::Tab<P> tab;
        std::array<Field, 1> fields{{{"before", json::into(tab.before, json::optional_of(panel_reader<P>())), false, true}}};
        if (auto e = json::read_record(body, "Tab", fields, false, ctx)) return std::unexpected(*e);
        return Placement<P>{tab};
    }
    case 2: {
        placement::SplitSized s{};
        std::array<Field, 3> fields{{
            {"zone", json::into(s.zone, read_zone), true, false},
            {"size", json::into(s.size, read_split_size), true, false},
            {"outer", json::into(s.outer, read_split_size), true, false},
        }};
        if (auto e = json::read_record(body, "SplitSized", fields, false, ctx)) return std::unexpected(*e);
        return Placement<P>{s};
    }
    case 3: {
        placement::Group g;
        std::array<Field, 2> fields{{
            {"below", json::into(g.below, json::read_bool), true, false},
            {"height", json::into(g.height, json::read_opt_f32), false, true},
        }};
        if (auto e = json::read_record(body, "Group", fields, false, ctx)) return std::unexpected(*e);
        return Placement<P>{g};
    }
    default: {
        placement::Column c;
        std::array<Field, 1> fields{{{"after", json::into(c.after, json::read_bool), true, false}}};
        if (auto e = json::read_record(body, "Column", fields, false, ctx)) return std::unexpected(*e);
        return Placement<P>{c};
    }
    }
}

template <class P>
Value write_target(const Target<P>& to) {
    if (const auto* at = std::get_if<target::At<P>>(&to))
        return Value{{"At", Value{{"anchor", write_panel(at->anchor)}, {"placement", write_placement(at->placement)}}}};
    if (const auto* d = std::get_if<target::NewDock>(&to)) return Value{{"NewDock", Value{{"side", write_unit(d->side, names::side)}}}};
    const auto& f = std::get<target::Float>(to);
    return Value{{"Float", Value{{"rect", f.rect ? json::write_rect(*f.rect) : Value(nullptr)}}}};
}

template <class P>
Read<Target<P>> read_target(const Value& v, Ctx& ctx) {
    auto t = json::read_tag(v, names::target);
    if (!t) return std::unexpected(t.error());
    auto payload = json::struct_payload(*t);
    if (!payload) return std::unexpected(payload.error());
    const Value& body = **payload;
    if (t->index == 0) {
        std::optional<P> anchor;
        std::optional<Placement<P>> where;
        auto place_reader = [&ctx](const Value& x) { return read_placement<P>(x, ctx); };
        std::array<Field, 2> fields{{
            {"anchor", json::into(anchor, panel_reader<P>()), true, false},
            {"placement", json::into(where, place_reader), true, false},
        }};
        if (auto e = json::read_record(body, "At", fields, false, ctx)) return std::unexpected(*e);
        return Target<P>{target::At<P>{*anchor, std::move(*where)}};
    }
    if (t->index == 1) {
        target::NewDock d{};
        std::array<Field, 1> fields{{{"side", json::into(d.side, read_side), true, false}}};
        if (auto e = json::read_record(body, "NewDock", fields, false, ctx)) return std::unexpected(*e);
        return Target<P>{d};
    }
    target::Float f;
    std::array<Field, 1> fields{{{"rect", json::into(f.rect, json::optional_of(json::read_rect)), false, true}}};
    if (auto e = json::read_record(body, "Float", fields, false, ctx)) return std::unexpected(*e);
    return Target<P>{f};
}

// ---- Nodes ----

template <class P>
Value write_node(const Node<P>& n);

namespace detail {
template <class P>
Value write_stack_entry(const StackEntry<P>& e) {
    return Value{{"panel", write_panel(e.panel)}, {"open", e.open}, {"height", json::write_opt_f32(e.height)}};
}
}  // namespace detail

template <class P>
Value write_node(const Node<P>& n) {
    if (const auto* t = n.tabs()) return Value{{"Tabs", Value{{"panels", write_panels(t->panels)}, {"active", t->active}}}};
    if (const auto* s = n.stack()) {
        Value entries = Value::array();
        for (const auto& e : s->entries) entries.push_back(detail::write_stack_entry(e));
        return Value{{"Stack", Value{{"entries", std::move(entries)}}}};
    }
    if (const auto* d = n.dock()) {
        Value cols = Value::array();
        for (const auto& c : d->columns) cols.push_back(write_column(c));
        return Value{{"Dock", Value{{"side", write_unit(d->side, names::side)}, {"columns", std::move(cols)}}}};
    }
    const auto* s = n.split();
    return Value{{"Split", Value{{"axis", write_unit(s->axis, names::axis)},
                                 {"size", write_split_size(s->size)},
                                 {"first", write_node(*s->first)},
                                 {"second", write_node(*s->second)}}}};
}

template <class P>
Read<StackEntry<P>> read_stack_entry(const Value& v, Ctx& ctx) {
    StackEntry<P> e{};
    std::optional<P> panel;
    std::array<Field, 3> fields{{
        {"panel", json::into(panel, panel_reader<P>()), true, false},
        {"open", json::into(e.open, json::read_bool), true, false},
        {"height", json::into(e.height, json::read_opt_f32), false, false},
    }};
    if (auto e2 = json::read_record(v, "StackEntry", fields, true, ctx)) return std::unexpected(*e2);
    e.panel = *panel;
    return e;
}

template <class P>
Read<Node<P>> read_node(const Value& v, Ctx& ctx) {
    json::Nest nest(ctx);
    if (nest.too_deep()) return json::too_deep();
    auto t = json::read_tag(v, names::node);
    if (!t) return std::unexpected(t.error());
    auto payload = json::struct_payload(*t);
    if (!payload) return std::unexpected(payload.error());
    const Value& body = **payload;
    auto node_reader = [&ctx](const Value& x) -> Read<std::optional<Node<P>>> {
        auto n = read_node<P>(x, ctx);
        if (!n) return std::unexpected(n.error());
        return std::optional<Node<P>>(std::move(*n));
    };
    switch (t->index) {
    case 0: {
        SplitAxis axis{};
        SplitSize size{};
        std::optional<Node<P>> first;
        std::optional<Node<P>> second;
        std::array<Field, 4> fields{{
            {"axis", json::into(axis, read_axis), true, false},
            {"size", json::into(size, read_split_size), true, false},
            {"first", json::into(first, node_reader), true, false},
            {"second", json::into(second, node_reader), true, false},
        }};
        if (auto e = json::read_record(body, "Split", fields, false, ctx)) return std::unexpected(*e);
        return make_split(axis, size, std::move(*first), std::move(*second));
    }
    case 1: {
        node::Tabs<P> tabs;
        std::array<Field, 2> fields{{
            {"panels", json::into(tabs.panels, json::sequence_of(panel_reader<P>())), true, false},
            {"active", json::into(tabs.active, json::read_u64), true, false},
        }};
        if (auto e = json::read_record(body, "Tabs", fields, false, ctx)) return std::unexpected(*e);
        return Node<P>(std::move(tabs));
    }
    case 2: {
        node::Stack<P> st;
        auto entries = [&ctx](const Value& x) {
            return json::sequence_of([&ctx](const Value& e) { return read_stack_entry<P>(e, ctx); })(x);
        };
        std::array<Field, 1> fields{{{"entries", json::into(st.entries, entries), true, false}}};
        if (auto e = json::read_record(body, "Stack", fields, false, ctx)) return std::unexpected(*e);
        return Node<P>(std::move(st));
    }
    default: {
        node::Dock<P> d;
        auto columns = [&ctx](const Value& x) {
            return json::sequence_of([&ctx](const Value& c) { return read_column<P>(c, ctx); })(x);
        };
        std::array<Field, 2> fields{{
            {"side", json::into(d.side, read_side), true, false},
            {"columns", json::into(d.columns, columns), true, false},
        }};
        if (auto e = json::read_record(body, "Dock", fields, false, ctx)) return std::unexpected(*e);
        return Node<P>(std::move(d));
    }
    }
}

// ---- Floating windows ----

template <class P>
Value write_floating(const Floating<P>& w) {
    const auto* t = w.root.tabs();
    if (t != nullptr && !w.native && !w.minimized)
        return Value{{"id", w.id}, {"panels", write_panels(t->panels)}, {"active", t->active}, {"rect", json::write_rect(w.rect)}};
    Value out{{"id", w.id}, {"root", write_node(w.root)}, {"rect", json::write_rect(w.rect)}};
    if (w.native) out["native"] = json::write_rect(*w.native);
    if (w.monitor) out["monitor"] = write_monitor(*w.monitor);
    if (w.monitor_size) out["monitor_size"] = json::write_size2(*w.monitor_size);
    if (w.minimized) out["minimized"] = true;
    return out;
}

template <class P>
Read<Floating<P>> read_floating(const Value& v, Ctx& ctx) {
    std::optional<std::uint64_t> id;
    std::optional<Node<P>> root;
    std::optional<std::vector<Group<P>>> groups;
    std::optional<std::vector<P>> panels;
    std::size_t active = 0;
    Rect rect{};
    std::optional<Rect> native;
    std::optional<Monitor> monitor;
    std::optional<Size2> monitor_size;
    bool minimized = false;
    auto node_reader = json::optional_of([&ctx](const Value& x) { return read_node<P>(x, ctx); });
    auto groups_reader = [&ctx](const Value& x) {
        return json::optional_of(json::sequence_of([&ctx](const Value& g) { return read_group<P>(g, ctx); }))(x);
    };
    auto monitor_reader = json::optional_of([&ctx](const Value& x) { return read_monitor(x, ctx); });
    std::array<Field, 10> fields{{
        {"id", json::into(id, json::optional_of(json::read_u64)), false, true},
        {"root", json::into(root, node_reader), false, false},
        {"groups", json::into(groups, groups_reader), false, false},
        {"panels", json::into(panels, json::optional_of(json::sequence_of(panel_reader<P>()))), false, false},
        {"active", json::into(active, json::read_u64), false, true},
        {"rect", json::into(rect, json::read_rect), true, false},
        {"native", json::into(native, json::optional_of(json::read_rect)), false, true},
        {"monitor", json::into(monitor, monitor_reader), false, true},
        {"monitor_size", json::into(monitor_size, json::optional_of(json::read_size2)), false, true},
        {"minimized", json::into(minimized, json::read_bool), false, true},
    }};
    if (auto e = json::read_record(v, "Repr", fields, true, ctx)) return std::unexpected(*e);
    std::optional<Node<P>> tree;
    if (root) {
        if (groups || panels) return json::fail("duplicate field `root`");
        tree = std::move(root);
    } else if (panels) {
        if (groups) return json::fail("duplicate field `root`");
        tree.emplace(make_tabs(std::move(*panels), active));
    } else if (groups) {
        if (groups->empty()) return json::fail("invalid length 0, expected at least one group");
        minimized = minimized || std::all_of(groups->begin(), groups->end(), [](const auto& g) { return g.minimized; });
        tree = stack_tree(std::move(*groups));
    } else {
        return json::missing_field("root");
    }
    return Floating<P>{id ? *id : fresh_window_id(), std::move(*tree), rect, native, std::move(monitor), monitor_size, minimized};
}

// The window list of a layout; a window whose id was seen before is given a fresh one.
template <class P>
Read<std::vector<Floating<P>>> unique_ids(const Value& v, Ctx& ctx) {
    auto windows = json::sequence_of([&ctx](const Value& w) { return read_floating<P>(w, ctx); })(v);
    if (!windows) return windows;
    std::unordered_set<std::uint64_t> seen;
    for (auto& w : *windows) {
        while (seen.contains(w.id)) w.id = fresh_window_id();
        seen.insert(w.id);
    }
    return windows;
}

// ---- Layout and location ----

template <class P>
Value write_layout(const Layout<P>& l) {
    Value windows = Value::array();
    for (const auto& w : l.floating) windows.push_back(write_floating(w));
    return Value{{"root", l.root ? write_node(*l.root) : Value(nullptr)}, {"floating", std::move(windows)}};
}

template <class P>
Read<Layout<P>> read_layout(const Value& v, Ctx& ctx) {
    Layout<P> l;
    auto root_reader = json::optional_of([&ctx](const Value& x) { return read_node<P>(x, ctx); });
    auto windows = [&ctx](const Value& x) { return unique_ids<P>(x, ctx); };
    std::array<Field, 2> fields{{
        {"root", json::into(l.root, root_reader), false, false},
        {"floating", json::into(l.floating, windows), true, false},
    }};
    if (auto e = json::read_record(v, "Layout", fields, true, ctx)) return std::unexpected(*e);
    return l;
}

template <class P>
Value write_location(const Location<P>& loc) {
    Value stack = nullptr;
    if (loc.stack) stack = Value::array({loc.stack->first, json::write_opt_f32(loc.stack->second)});
    return Value{{"floating", loc.floating ? json::write_rect(*loc.floating) : Value(nullptr)},
                 {"anchor", write_opt_panel(loc.anchor)},
                 {"placement", write_placement(loc.placement)},
                 {"size", loc.size ? write_split_size(*loc.size) : Value(nullptr)},
                 {"stack", std::move(stack)},
                 {"sibling", write_panels(loc.sibling)},
                 {"group", loc.group ? write_group_location(*loc.group) : Value(nullptr)}};
}

inline Read<std::optional<std::pair<bool, std::optional<float>>>> read_stack_pair(const Value& v) {
    using Pair = std::pair<bool, std::optional<float>>;
    if (v.is_null()) return std::optional<Pair>{};
    if (!v.is_array()) return json::invalid_type(v, "a tuple of size 2");
    if (v.size() != 2) return json::fail(fmt::format("invalid length {}, expected a tuple of size 2", v.size()));
    auto open = json::read_bool(v[0]);
    if (!open) return std::unexpected(open.error());
    auto height = json::read_opt_f32(v[1]);
    if (!height) return std::unexpected(height.error());
    return std::optional<Pair>(Pair{*open, *height});
}

template <class P>
Read<Location<P>> read_location(const Value& v, Ctx& ctx) {
    Location<P> loc;
    std::optional<Placement<P>> where;
    auto place_reader = [&ctx](const Value& x) { return read_placement<P>(x, ctx); };
    auto size_reader = json::optional_of(read_split_size);
    auto group_reader = json::optional_of([&ctx](const Value& x) { return read_group_location(x, ctx); });
    std::array<Field, 7> fields{{
        {"floating", json::into(loc.floating, json::optional_of(json::read_rect)), false, false},
        {"anchor", json::into(loc.anchor, json::optional_of(panel_reader<P>())), false, false},
        {"placement", json::into(where, place_reader), true, false},
        {"size", json::into(loc.size, size_reader), false, false},
        {"stack", json::into(loc.stack, read_stack_pair), false, false},
        {"sibling", json::into(loc.sibling, json::sequence_of(panel_reader<P>())), false, true},
        {"group", json::into(loc.group, group_reader), false, true},
    }};
    if (auto e = json::read_record(v, "Location", fields, true, ctx)) return std::unexpected(*e);
    loc.placement = std::move(*where);
    return loc;
}

}  // namespace ostrel::ui::docking
