#pragma once
// The JSON form of layout actions: an object whose only key is the action's name and
// whose value is an object of the action's fields. Each action declares its fields once
// (`fields()`); the reader and writer here are derived from that list, so a field whose
// type allows "nothing" is optional on reading and written as null, and every other field
// is required.

#include <fmt/format.h>

#include "ostrel/ui/docking/layout_json.hpp"

namespace ostrel::ui::docking {

namespace names {
inline constexpr std::array<std::string_view, 27> action{
    "Move",         "Float",         "Close",         "Activate",          "Open",          "OpenAt",
    "MoveFloating", "ResizeSplit",   "ResizeWindowSplit", "SetStackOpen",  "ResizeStack",   "MoveGroup",
    "MoveColumn",   "MoveWindow",    "CloseGroup",    "CloseWindow",       "CloseOthers",   "SetMinimized",
    "SetIconic",    "ResizeColumn",  "ResizeGroup",   "ResizeFlyoutWidth", "MoveFlyoutTop", "ResizeIconic",
    "SetNative",    "SetMonitor",    "MovePanel"};
}  // namespace names

namespace detail {
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class P, class T>
Value write_field(const T& v) {
    if constexpr (is_optional<T>::value) {
        if (!v) return nullptr;
        return write_field<P>(*v);
    } else if constexpr (std::is_same_v<T, P>) {
        return write_panel(v);
    } else if constexpr (std::is_same_v<T, Placement<P>>) {
        return write_placement(v);
    } else if constexpr (std::is_same_v<T, Target<P>>) {
        return write_target(v);
    } else if constexpr (std::is_same_v<T, Rect>) {
        return json::write_rect(v);
    } else if constexpr (std::is_same_v<T, Size2>) {
        return json::write_size2(v);
    } else if constexpr (std::is_same_v<T, SplitSize>) {
        return write_split_size(v);
    } else if constexpr (std::is_same_v<T, Monitor>) {
        return write_monitor(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return json::write_f32(v);
    } else {
        return Value(v);  // bool and the path's list of bools
    }
}

template <class P, class T>
Read<T> read_field(const Value& v, Ctx& ctx) {
    if constexpr (is_optional<T>::value) {
        using U = typename T::value_type;
        if (v.is_null()) return T{};
        auto r = read_field<P, U>(v, ctx);
        if (!r) return std::unexpected(r.error());
        return T(std::move(*r));
    } else if constexpr (std::is_same_v<T, P>) {
        return read_panel<P>(v);
    } else if constexpr (std::is_same_v<T, Placement<P>>) {
        return read_placement<P>(v, ctx);
    } else if constexpr (std::is_same_v<T, Target<P>>) {
        return read_target<P>(v, ctx);
    } else if constexpr (std::is_same_v<T, Rect>) {
        return json::read_rect(v);
    } else if constexpr (std::is_same_v<T, Size2>) {
        return json::read_size2(v);
    } else if constexpr (std::is_same_v<T, SplitSize>) {
        return read_split_size(v);
    } else if constexpr (std::is_same_v<T, Monitor>) {
        return read_monitor(v, ctx);
    } else if constexpr (std::is_same_v<T, float>) {
        return json::read_f32(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return json::read_bool(v);
    } else {
        return json::sequence_of(json::read_bool)(v);
    }
}

template <class P, class A>
Read<A> read_action_body(const Value& body, std::string_view name, Ctx& ctx) {
    // Fields are read into optional slots so that no panel value needs a default.
    return std::apply([&](auto... f) -> Read<A> {
        auto slots = std::make_tuple(std::optional<std::remove_cvref_t<decltype(std::declval<A&>().*(f.second))>>{}...);
        std::array<Field, sizeof...(f)> fields;
        std::size_t i = 0;
        std::apply([&](auto&... slot) {
            ((fields[i] = Field{f.first, [&slot, &ctx](const Value& v) -> std::optional<ReadError> {
                  using T = typename std::remove_cvref_t<decltype(slot)>::value_type;
                  auto r = read_field<P, T>(v, ctx);
                  if (!r) return r.error();
                  slot = std::move(*r);
                  return std::nullopt;
              }, !is_optional<std::remove_cvref_t<decltype(std::declval<A&>().*(f.second))>>::value, false}, ++i), ...);
        }, slots);
        if (auto e = json::read_record(body, name, fields, false, ctx)) return std::unexpected(*e);
        return std::apply([](auto&... slot) {
            return A{[&] {
                using T = typename std::remove_cvref_t<decltype(slot)>::value_type;
                if constexpr (is_optional<T>::value) {
                    return slot ? std::move(*slot) : T{};
                } else {
                    return std::move(*slot);
                }
            }()...};
        }, slots);
    }, A::fields());
}

template <class P, std::size_t I>
Read<Action<P>> read_action_at(std::size_t index, const Value& body, Ctx& ctx) {
    if constexpr (I < std::variant_size_v<Action<P>>) {
        if (index == I) {
            using A = std::variant_alternative_t<I, Action<P>>;
            auto a = read_action_body<P, A>(body, names::action[I], ctx);
            if (!a) return std::unexpected(a.error());
            return Action<P>{std::in_place_index<I>, std::move(*a)};
        }
        return read_action_at<P, I + 1>(index, body, ctx);
    } else {
        return json::fail("unknown action");
    }
}
}  // namespace detail

template <class P>
Value write_action(const Action<P>& a) {
    return std::visit([&](const auto& x) {
        Value body = Value::object();
        std::apply([&](auto... f) { ((body[f.first] = detail::write_field<P>(x.*(f.second))), ...); }, x.fields());
        return Value{{std::string(names::action[a.index()]), std::move(body)}};
    }, a);
}

template <class P>
Read<Action<P>> read_action(const Value& v, Ctx& ctx) {
    auto t = json::read_tag(v, names::action);
    if (!t) return std::unexpected(t.error());
    auto payload = json::struct_payload(*t);
    if (!payload) return std::unexpected(payload.error());
    return detail::read_action_at<P, 0>(t->index, **payload, ctx);
}

}  // namespace ostrel::ui::docking
