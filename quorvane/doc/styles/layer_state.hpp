// Saved layer states: a snapshot of every layer's settings under a name, which
// the layer-state commands and named views restore later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/styles/layer.hpp"

namespace quorvane::doc {

struct LayerState {
    // Every layer property a state can restore; the layer-state commands give
    // the individual bits their meaning.
    static constexpr std::uint32_t ALL_PROPERTIES = 2047;

    std::string name;
    std::vector<Layer> layers;
    std::uint32_t mask = ALL_PROPERTIES;
    // The current layer when the state was saved.
    std::string current;
    std::string description;

    // Keeps the layers exactly as given, order included; restores everything.
    static LayerState make(std::string name, std::vector<Layer> layers, std::string current);

    bool operator==(const LayerState&) const = default;

    static constexpr std::string_view record_name = "LayerState";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("name", &LayerState::name, dflt),
                              record::field("layers", &LayerState::layers, dflt),
                              record::field("mask", &LayerState::mask, dflt),
                              record::field("current", &LayerState::current, dflt),
                              record::field("description", &LayerState::description, dflt));
    }
};

}  // namespace quorvane::doc
