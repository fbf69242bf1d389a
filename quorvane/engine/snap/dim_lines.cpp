#include "quorvane/engine/snap/dim_lines.hpp"

#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::engine::snap {

std::vector<std::vector<geom::Vec2>> rendered_dimension_lines(const doc::Drawing& drawing, const doc::Dimension& dim) {
    return render::dim_draw::dimension_in(drawing, dim).lines;
}

}  // namespace quorvane::engine::snap
