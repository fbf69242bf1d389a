#include "quorvane/engine/snap/dim_lines.hpp"

namespace quorvane::engine::snap {

// The renderer's dimension geometry is being rebuilt; until it lands here a
// dimension without a block offers only its definition points.
std::vector<std::vector<geom::Vec2>> rendered_dimension_lines(const doc::Drawing&, const doc::Dimension&) {
    return {};
}

}  // namespace quorvane::engine::snap
