// Layer states in DXF files. The standard form is one XRECORD per state in
// the "ACAD_LAYERSTATES" dictionary of the LAYER table's extension
// dictionary; states that form cannot hold (blank or "*" names, names that
// differ from an earlier one only in case) go into the program's own
// "QUORVANE_LAYERSTATES" entry. This module reads one standard record and
// plans, for writing, which states take which form and their handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/styles/layer.hpp"
#include "quorvane/doc/styles/layer_state.hpp"
#include "quorvane/io/dxf_cplx/tags.hpp"
#include "quorvane/io/handle_issuer.hpp"

namespace quorvane::io::dxf_layer_states {

using Tags = std::span<const ostrel::dxf::Tag>;

// What the reader resolves handles of the file through.
struct Resolvers {
    // A copy of the drawing's layer of the record with that handle.
    std::function<std::optional<doc::Layer>(std::string_view)> layer;
    std::function<std::optional<std::string>(std::string_view)> linetype;
    std::function<std::optional<std::string>(std::string_view)> plot_style;
    // Plot styles are named ("PSTYLEMODE" 0) rather than colour-dependent.
    bool named_plot_styles = false;
};

// One state from the tags of its XRECORD. Every layer entry kept is charged
// against `budget` (bytes); an entry the budget cannot pay ends the state.
doc::LayerState read(std::string_view name, Tags tags, const Resolvers& resolve, std::uint64_t& budget);
// Overwrites a layer's properties from the tags of one layer entry.
void entry(doc::Layer& layer, Tags tags, const Resolvers& resolve);

// Per state: whether it can be written as a standard layer-state record (true)
// or goes into the program's own entry. A standard record needs a name that is
// not blank, does not start with "*" and is the first of its spelling in ASCII
// case.
std::vector<bool> writable_as_standard_record(std::span<const doc::LayerState> states);
std::vector<doc::LayerState> own(std::span<const doc::LayerState> states, const std::vector<bool>& flags);

struct Plan {
    // Set by the writer to the LAYER table's handle.
    std::string owner;
    std::string ext_dict;
    std::string states_dict;
    // (index into the drawing's layer states, XRECORD handle) in state order.
    std::vector<std::pair<std::size_t, std::string>> entries;

    // Handles for the two dictionaries, then one per standard state; an empty
    // plan when no state takes the standard form.
    static Plan make(const std::vector<bool>& flags, HandleIssuer& handles);
};

}  // namespace quorvane::io::dxf_layer_states
