#pragma once
// The JSON form of a workspace, as stored in the application's settings and returned by
// its dock command: version, layout, hidden panels with their locations, the saved
// layout and the lock. Every key has a default, so older stored forms still read.

#include "ostrel/ui/docking/layout_json.hpp"
#include "ostrel/ui/docking/workspace.hpp"

namespace ostrel::ui::docking {

template <class P>
Value write_workspace(const Workspace<P>& w) {
    Value hidden = Value::array();
    for (const auto& [p, loc] : w.hidden) hidden.push_back(Value::array({write_panel(p), write_location(loc)}));
    return Value{{"version", WORKSPACE_VERSION},
                 {"layout", write_layout(w.layout)},
                 {"hidden", std::move(hidden)},
                 {"saved", w.saved ? write_layout(*w.saved) : Value(nullptr)},
                 {"locked", w.locked}};
}

template <class P>
Read<std::pair<P, Location<P>>> read_hidden_pair(const Value& v, Ctx& ctx) {
    if (!v.is_array()) return json::invalid_type(v, "a tuple of size 2");
    if (v.size() != 2) return json::fail(fmt::format("invalid length {}, expected a tuple of size 2", v.size()));
    auto p = read_panel<P>(v[0]);
    if (!p) return std::unexpected(p.error());
    auto loc = read_location<P>(v[1], ctx);
    if (!loc) return std::unexpected(loc.error());
    return std::pair<P, Location<P>>{*p, std::move(*loc)};
}

template <class P>
Read<Workspace<P>> read_workspace(const Value& v, Ctx& ctx) {
    Workspace<P> w;
    w.version = 1;
    auto layout = [&ctx](const Value& x) { return read_layout<P>(x, ctx); };
    auto hidden = json::sequence_of([&ctx](const Value& x) { return read_hidden_pair<P>(x, ctx); });
    auto saved = json::optional_of(layout);
    std::array<Field, 5> fields{{
        {"version", json::into(w.version, json::read_u32), false, true},
        {"layout", json::into(w.layout, layout), false, true},
        {"hidden", json::into(w.hidden, hidden), false, true},
        {"saved", json::into(w.saved, saved), false, true},
        {"locked", json::into(w.locked, json::read_bool), false, true},
    }};
    if (auto e = json::read_record(v, "Workspace", fields, true, ctx)) return std::unexpected(*e);
    return w;
}

}  // namespace ostrel::ui::docking
