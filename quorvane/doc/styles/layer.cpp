#include "quorvane/doc/styles/layer.hpp"

#include <utility>

#include "quorvane/doc/styles/layer_state.hpp"

namespace quorvane::doc {

Layer Layer::make(std::string name) {
    Layer layer;
    layer.name = std::move(name);
    return layer;
}

LayerState LayerState::make(std::string name, std::vector<Layer> layers, std::string current) {
    LayerState state;
    state.name = std::move(name);
    state.layers = std::move(layers);
    state.current = std::move(current);
    return state;
}

}  // namespace quorvane::doc
