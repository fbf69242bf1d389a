#pragma once
// Dock operations: the small, stable vocabulary with which menus, the command line,
// scripts and automation clients change the dock ("open", "close", "move" ...), read
// from JSON and turned into layout actions. The argument of the dock command is either
// such an operation or, under the key "action", one layout action as it is.

#include <fmt/format.h>

#include "ostrel/ui/docking/action_json.hpp"
#include "ostrel/ui/docking/workspace.hpp"

namespace ostrel::ui::docking {

enum class ZoneName : std::uint8_t { Tab, Center, Left, Right, Top, Bottom, Above, Below };

// "before" of a move: not given, given as null (at the end), or given as a panel.
template <class P>
struct Before {
    bool given = false;
    std::optional<P> panel;
    friend bool operator==(const Before&, const Before&) = default;
};

namespace op {
template <class P> struct Open { P panel; friend bool operator==(const Open&, const Open&) = default; };
template <class P> struct Close { P panel; friend bool operator==(const Close&, const Close&) = default; };
template <class P> struct Activate { P panel; friend bool operator==(const Activate&, const Activate&) = default; };
template <class P> struct Float { P panel; Rect rect; friend bool operator==(const Float&, const Float&) = default; };
template <class P> struct MoveFloating { P panel; Rect rect; friend bool operator==(const MoveFloating&, const MoveFloating&) = default; };
template <class P> struct Move { P panel; P target; std::optional<ZoneName> zone; Before<P> before; friend bool operator==(const Move&, const Move&) = default; };
template <class P> struct SetStackOpen { P panel; bool open; friend bool operator==(const SetStackOpen&, const SetStackOpen&) = default; };
template <class P> struct ResizeStack { P panel; std::optional<float> height; friend bool operator==(const ResizeStack&, const ResizeStack&) = default; };
struct ResizeSplit { BoolPath path; SplitSize size; friend bool operator==(const ResizeSplit&, const ResizeSplit&) = default; };
}  // namespace op

template <class P>
using DockOperation = std::variant<op::Open<P>, op::Close<P>, op::Activate<P>, op::Float<P>, op::MoveFloating<P>,
                                   op::Move<P>, op::SetStackOpen<P>, op::ResizeStack<P>, op::ResizeSplit>;

// The dock command's argument: a layout action as it is, or a dock operation.
template <class P>
using UiDock = std::variant<Action<P>, DockOperation<P>>;

namespace names {
inline constexpr std::array<std::string_view, 9> operation{"open", "close", "activate", "float", "moveFloating",
                                                           "move", "setStackOpen", "resizeStack", "resizeSplit"};
inline constexpr std::array<std::string_view, 9> operation_variant{"Open", "Close", "Activate", "Float", "MoveFloating",
                                                                   "Move", "SetStackOpen", "ResizeStack", "ResizeSplit"};
inline constexpr std::array<std::string_view, 13> zone_name{"tab",   "Center", "center", "Left",  "left",
                                                            "Right", "right",  "Top",    "top",   "Bottom",
                                                            "bottom", "above", "below"};
}  // namespace names

inline Read<ZoneName> read_zone_name(const Value& v) {
    static constexpr std::array<ZoneName, 13> by_name{ZoneName::Tab,   ZoneName::Center, ZoneName::Center, ZoneName::Left,
                                                      ZoneName::Left,  ZoneName::Right,  ZoneName::Right,  ZoneName::Top,
                                                      ZoneName::Top,   ZoneName::Bottom, ZoneName::Bottom, ZoneName::Above,
                                                      ZoneName::Below};
    if (v.is_number_unsigned() || v.is_number_integer()) {
        if (v.is_number_unsigned() && v.get<std::uint64_t>() < 8) return static_cast<ZoneName>(v.get<std::uint64_t>());
        return json::fail(fmt::format("invalid value: {}, expected variant index 0 <= i < 8", json::describe(v)));
    }
    auto i = json::read_unit_enum(v, names::zone_name);
    if (!i) return std::unexpected(i.error());
    return by_name[*i];
}

namespace detail {
// The fields of each operation in array order: (key, required).
inline constexpr std::array<std::array<std::string_view, 4>, 9> operation_keys{{
    {"panel"}, {"panel"}, {"panel"}, {"panel", "rect"}, {"panel", "rect"},
    {"panel", "target", "zone", "before"}, {"panel", "open"}, {"panel", "height"}, {"path", "size"},
}};
inline constexpr std::array<std::size_t, 9> operation_arity{1, 1, 1, 2, 2, 4, 2, 2, 2};

// Turns the array form into the object form, checking its length.
inline Read<Value> operation_object(const Value& v) {
    if (v.empty()) return json::missing_field("operation");
    const Value& tag = v[0];
    if (!tag.is_string()) return json::invalid_type(tag, "variant identifier");
    const auto& name = tag.get_ref<const std::string&>();
    auto it = std::find(names::operation.begin(), names::operation.end(), name);
    if (it == names::operation.end()) return json::unknown_variant(name, names::operation);
    const auto index = static_cast<std::size_t>(it - names::operation.begin());
    const std::size_t given = v.size() - 1;
    const std::size_t arity = operation_arity[index];
    const std::size_t least = index == 5 ? 2 : arity;
    auto elements = [](std::size_t n) { return n == 1 ? std::string("1 element") : fmt::format("{} elements", n); };
    if (given < least)
        return json::fail(fmt::format("invalid length {}, expected struct variant DockOperation::{} with {}", given,
                                      names::operation_variant[index], elements(arity)));
    if (given > arity)
        return json::fail(fmt::format("invalid length {}, expected {} in sequence", given, elements(arity)));
    Value obj{{"operation", name}};
    for (std::size_t i = 0; i < given; ++i) obj[std::string(operation_keys[index][i])] = v[i + 1];
    return obj;
}
}  // namespace detail

template <class P>
Read<DockOperation<P>> read_dock_operation(const Value& input) {
    Value converted;
    const Value* v = &input;
    if (input.is_array()) {
        auto obj = detail::operation_object(input);
        if (!obj) return std::unexpected(obj.error());
        converted = std::move(*obj);
        v = &converted;
    } else if (!input.is_object()) {
        return json::invalid_type(input, "internally tagged enum DockOperation");
    }
    auto tag_it = v->find("operation");
    if (tag_it == v->end()) return json::missing_field("operation");
    if (!tag_it->is_string()) return json::invalid_type(*tag_it, "variant identifier");
    const auto& tag = tag_it->get_ref<const std::string&>();
    auto found = std::find(names::operation.begin(), names::operation.end(), tag);
    if (found == names::operation.end()) return json::unknown_variant(tag, names::operation);
    const auto index = static_cast<std::size_t>(found - names::operation.begin());
    json::Ctx ctx;
    std::optional<P> panel;
    std::optional<P> target;
    std::optional<ZoneName> zone;
    Before<P> before;
    Rect rect{};
    bool open = false;
    std::optional<float> height;
    BoolPath path;
    SplitSize size;
    auto before_reader = [&before](const Value& x) -> std::optional<ReadError> {
        before.given = true;
        auto p = json::optional_of(panel_reader<P>())(x);
        if (!p) return p.error();
        before.panel = *p;
        return std::nullopt;
    };
    std::vector<Field> fields;
    auto add = [&](std::string_view key, auto reader_into, bool required) { fields.push_back(Field{key, std::move(reader_into), required, false}); };
    if (index != 8) add("panel", json::into(panel, panel_reader<P>()), true);
    switch (index) {
    case 3:
    case 4: add("rect", json::into(rect, json::read_rect), true); break;
    case 5:
        add("target", json::into(target, panel_reader<P>()), true);
        add("zone", json::into(zone, json::optional_of(read_zone_name)), false);
        add("before", before_reader, false);
        break;
    case 6: add("open", json::into(open, json::read_bool), true); break;
    case 7: add("height", json::into(height, json::read_opt_f32), true); break;
    case 8:
        add("path", json::into(path, json::sequence_of(json::read_bool)), true);
        add("size", json::into(size, read_split_size), true);
        break;
    default: break;
    }
    // "operation" itself is not a field of the variant.
    Value body = *v;
    body.erase("operation");
    if (auto e = json::read_record(body, names::operation_variant[index], fields, false, ctx)) return std::unexpected(*e);
    switch (index) {
    case 0: return DockOperation<P>{op::Open<P>{*panel}};
    case 1: return DockOperation<P>{op::Close<P>{*panel}};
    case 2: return DockOperation<P>{op::Activate<P>{*panel}};
    case 3: return DockOperation<P>{op::Float<P>{*panel, rect}};
    case 4: return DockOperation<P>{op::MoveFloating<P>{*panel, rect}};
    case 5: return DockOperation<P>{op::Move<P>{*panel, *target, zone, before}};
    case 6: return DockOperation<P>{op::SetStackOpen<P>{*panel, open}};
    case 7: return DockOperation<P>{op::ResizeStack<P>{*panel, height}};
    default: return DockOperation<P>{op::ResizeSplit{std::move(path), size}};
    }
}

template <class P>
Read<UiDock<P>> read_ui_dock(const Value& v) {
    if (v.is_object()) {
        if (auto it = v.find("action"); it != v.end()) {
            json::Ctx ctx;
            auto a = read_action<P>(*it, ctx);
            if (!a) return std::unexpected(a.error());
            return UiDock<P>{std::move(*a)};
        }
    }
    auto o = read_dock_operation<P>(v);
    if (!o) return std::unexpected(o.error());
    return UiDock<P>{std::move(*o)};
}

// The placement of a move from its zone name and "before".
template <PanelType P>
Result<Placement<P>> zoned_placement(const Layout<P>& layout, const P& anchor, std::optional<ZoneName> zone,
                                     const Before<P>& before, ZoneName fallback) {
    const ZoneName z = zone.value_or(fallback);
    if (before.given) {
        if (z != ZoneName::Tab && z != ZoneName::Center) return std::unexpected(LayoutError::UnsupportedPlacement);
        return Placement<P>{placement::Tab<P>{before.panel}};
    }
    switch (z) {
    case ZoneName::Tab: return Placement<P>{placement::Tab<P>{}};
    case ZoneName::Center: return Placement<P>{placement::Split{Zone::Center}};
    case ZoneName::Left: return placement_for_zone(layout, anchor, Zone::Left, false);
    case ZoneName::Right: return placement_for_zone(layout, anchor, Zone::Right, false);
    case ZoneName::Top: return placement_for_zone(layout, anchor, Zone::Top, false);
    case ZoneName::Bottom: return placement_for_zone(layout, anchor, Zone::Bottom, false);
    case ZoneName::Above: return Placement<P>{placement::Group{false, std::nullopt}};
    case ZoneName::Below: return Placement<P>{placement::Group{true, std::nullopt}};
    }
    return std::unexpected(LayoutError::UnsupportedPlacement);
}

// The actions a dock command stands for. Permissions, the lock and every other refusal
// come from applying them.
template <PanelType P>
Result<std::vector<Action<P>>> to_actions(const UiDock<P>& command, const Workspace<P>& workspace);

template <PanelType P>
struct DockCommand {
    UiDock<P> dock;

    // The callback is the one the actions will be applied with; converting needs none.
    Result<std::vector<Action<P>>> to_actions_with(const Workspace<P>& workspace,
                                                   const typename Workspace<P>::PermissionFn& /*perms*/) const {
        return to_actions(dock, workspace);
    }
};

template <PanelType P>
Result<std::vector<Action<P>>> to_actions(const UiDock<P>& command, const Workspace<P>& workspace) {
    if (const auto* a = std::get_if<Action<P>>(&command)) return std::vector<Action<P>>{*a};
    const auto& o = std::get<DockOperation<P>>(command);
    auto one = [](Action<P> a) { return std::vector<Action<P>>{std::move(a)}; };
    if (const auto* x = std::get_if<op::Open<P>>(&o)) return one(action::Activate<P>{x->panel});
    if (const auto* x = std::get_if<op::Activate<P>>(&o)) return one(action::Activate<P>{x->panel});
    if (const auto* x = std::get_if<op::Close<P>>(&o)) return one(action::Close<P>{x->panel});
    if (const auto* x = std::get_if<op::Float<P>>(&o)) return one(action::Float<P>{x->panel, x->rect});
    if (const auto* x = std::get_if<op::MoveFloating<P>>(&o)) return one(action::MoveFloating<P>{x->panel, x->rect});
    if (const auto* x = std::get_if<op::Move<P>>(&o)) {
        auto where = zoned_placement(workspace.layout, x->target, x->zone, x->before, ZoneName::Center);
        if (!where) return std::unexpected(where.error());
        return one(action::Move<P>{x->panel, x->target, std::move(*where)});
    }
    if (const auto* x = std::get_if<op::SetStackOpen<P>>(&o)) return one(action::SetStackOpen<P>{x->panel, x->open});
    if (const auto* x = std::get_if<op::ResizeStack<P>>(&o)) return one(action::ResizeStack<P>{x->panel, x->height});
    const auto& r = std::get<op::ResizeSplit>(o);
    return one(action::ResizeSplit{r.path, r.size});
}

}  // namespace ostrel::ui::docking
