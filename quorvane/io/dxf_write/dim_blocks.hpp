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

namespace quorvane::io::dxf_write::blocks {

struct DimBlockPlan {
    // Dimension handle -> the drawing's block whose content it keeps.
    std::unordered_map<doc::Handle, std::shared_ptr<const doc::Block>> reuse;
    // Upper-case names of "*D" blocks nothing but model-space and layout
    // dimensions refers to; the plan writes them with those dimensions.
    std::set<std::string> candidates;
};

DimBlockPlan dim_block_plan(const doc::Drawing& drawing);

// What the block of one dimension is built from: the dimension's drawn
// geometry in the plane of the drawing.
struct DimGeometry {
    std::vector<std::vector<geom::Vec2>> lines;
    // The role of each line by index: 0 the dimension line, anything else an
    // extension line. A line without a role counts as a dimension line.
    std::vector<std::uint8_t> roles;
    std::vector<std::vector<geom::Vec2>> fills;
    std::vector<geom::Vec2> text_box;
    // Lines that belong to the text; they are drawn after the fills.
    std::vector<std::size_t> text_marks;
    struct TextPlace {
        geom::Vec2 position;
        double height = 0.0;
        double rotation = 0.0;
    };
    std::optional<TextPlace> text;
    std::string mtext_contents;
};

// The LINE, SOLID and MTEXT entities of a dimension block, in drawing order,
// each with handle 0, the dimension's layer and the colour the style gives
// its part. `style` is the dimension's style with its overrides applied.
std::vector<doc::Entity> block_entities(const DimGeometry& geometry, const doc::DimStyle& style,
                                        std::string_view layer);

// The style a dimension is drawn with: the first style of its name (ASCII
// case ignored), else the default, with the dimension's overrides applied.
doc::DimStyle dim_style(const doc::Drawing& drawing, const doc::Dimension& dim);

// The entities of the block generated for one dimension.
std::vector<doc::Entity> dim_block_entities(const doc::Drawing& drawing, const doc::Dimension& dim,
                                            std::string_view layer);

}  // namespace quorvane::io::dxf_write::blocks
