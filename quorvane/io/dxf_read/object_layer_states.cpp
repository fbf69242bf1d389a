#include "quorvane/io/dxf_read/object_layer_states.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_layer_states.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/name_index.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

namespace quorvane::io::dxf_read::objects {

namespace {

using Names = std::set<std::string, std::less<>>;

Names state_dictionaries(const Objects& o) {
    Names d;
    for (const auto& [handle, name] : o.entry_names)
        if (ostrel::base::to_ascii_lower(name) == "acad_layerstates") d.insert(handle);
    return d;
}

bool owned_by(Tags tags, const Names& dictionaries) {
    const auto o = owner(tags);
    return o && dictionaries.contains(*o);
}

// Per folded name: the spelling of the first entry and the tags of the last.
struct Filed {
    std::string name;
    Tags tags;
};

std::map<std::string, Filed, std::less<>> first_pass(const Objects& o, const Names& dictionaries) {
    std::map<std::string, Filed, std::less<>> filed;
    for (const auto& [dictionary, entry] : o.dict_links) {
        if (!dictionaries.contains(dictionary)) continue;
        const auto name = o.entry_names.find(entry);
        const auto record = o.xrecords.find(entry);
        if (name == o.entry_names.end() || record == o.xrecords.end()) continue;
        if (!owned_by(record->second, dictionaries)) continue;
        auto [it, fresh] = filed.try_emplace(ostrel::base::to_ascii_lower(name->second), Filed{name->second, record->second});
        if (!fresh) it->second.tags = record->second;
    }
    return filed;
}

dxf_layer_states::Resolvers resolvers(const doc::Drawing& d, const ReadContext& rx, const NameIndex& layers) {
    const auto lookup = [](const HandleNames& map, std::string_view h) -> std::optional<std::string> {
        const auto it = map.find(dxf_shared::key_form(h));
        if (it == map.end()) return std::nullopt;
        return it->second;
    };
    dxf_layer_states::Resolvers r;
    r.layer = [&d, &rx, &layers, lookup](std::string_view h) -> std::optional<doc::Layer> {
        const auto name = lookup(rx.layers, h);
        if (!name) return std::nullopt;
        const auto at = layers.find(*name);
        if (!at) return std::nullopt;
        return d.layers[*at];
    };
    r.linetype = [&rx, lookup](std::string_view h) { return lookup(rx.linetypes, h); };
    r.plot_style = [&rx, lookup](std::string_view h) { return lookup(rx.plot_styles, h); };
    r.named_plot_styles = d.header.integer("PSTYLEMODE") == 0;
    return r;
}

std::vector<doc::LayerState> standard_states(const Objects& o, const doc::Drawing& d, const ReadContext& rx) {
    std::vector<doc::LayerState> states;
    const Names dictionaries = state_dictionaries(o);
    if (dictionaries.empty()) return states;
    const auto filed = first_pass(o, dictionaries);
    const NameIndex layers = NameIndex::of(d.layers);
    const auto resolve = resolvers(d, rx, layers);
    std::uint64_t budget = LAYER_STATE_BUDGET;
    Names taken;
    for (const std::string& handle : o.xrecord_order) {
        const auto name = o.entry_names.find(handle);
        if (name == o.entry_names.end()) continue;
        if (states.size() >= MAX_LAYER_STATES) break;
        const Tags own_tags = o.xrecords.find(handle)->second;
        if (!owned_by(own_tags, dictionaries)) continue;
        std::string key = ostrel::base::to_ascii_lower(name->second);
        if (!taken.insert(key).second) continue;
        const auto f = filed.find(key);
        const bool recorded = f != filed.end();
        states.push_back(dxf_layer_states::read(recorded ? f->second.name : name->second,
                                                recorded ? f->second.tags : own_tags, resolve, budget));
    }
    return states;
}

void own_states(const Objects& o, std::vector<doc::LayerState>& states) {
    const auto text = o.xrecord_text("QUORVANE_LAYERSTATES");
    if (!text) return;
    auto parsed = dxf_ext::parse_layer_states(*text);
    if (!parsed) return;
    Names names;
    for (const auto& s : states) names.insert(s.name);
    for (auto& s : *parsed) {
        if (states.size() >= MAX_LAYER_STATES) return;
        if (!names.insert(s.name).second) continue;
        states.push_back(std::move(s));
    }
}

}  // namespace

void layer_states_step(const Objects& o, doc::Drawing& d, const ReadContext& rx) {
    std::vector<doc::LayerState> states = standard_states(o, d, rx);
    own_states(o, states);
    d.layer_states = std::move(states);
}

}  // namespace quorvane::io::dxf_read::objects
