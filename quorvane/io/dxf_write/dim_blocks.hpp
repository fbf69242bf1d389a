// The anonymous "*D" blocks that hold the drawn geometry of dimensions.
//
// The drawing does not keep a dimension's drawn lines, arrowheads and text:
// they follow from the dimension and its style. A written file needs them as
// a block, so the write plan either lets a dimension keep the "*D" block the
// drawing already has for it (when nothing else uses that block) or builds a
// new one from the dimension's drawn geometry.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::io::dxf_write::blocks {

struct DimBlockPlan {
    // Dimension handle -> the drawing's block whose content it keeps.
    std::unordered_map<doc::Handle, std::shared_ptr<const doc::Block>> reuse;
    // Upper-case names of "*D" blocks nothing but model-space and layout
    // dimensions refers to; the plan writes them with those dimensions.
    std::set<std::string> candidates;
};

DimBlockPlan dim_block_plan(const doc::Drawing& drawing);

// The LINE, SOLID and MTEXT entities of a dimension block, in drawing order,
// each with handle 0, the dimension's layer and the colour the style gives
// its part. `style` is the dimension's style with its overrides applied.
std::vector<doc::Entity> block_entities(const render::dim::DimGeometry& geometry, const doc::DimStyle& style,
                                        std::string_view layer);

// The entities of the block generated for one dimension.
std::vector<doc::Entity> dim_block_entities(const doc::Drawing& drawing, const doc::Dimension& dim,
                                            std::string_view layer);

}  // namespace quorvane::io::dxf_write::blocks
