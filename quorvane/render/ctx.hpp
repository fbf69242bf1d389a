// The draw context: where an entity is being drawn. It says what ByBlock and
// layer "0" take inside a block reference, maps entity coordinates to output
// coordinates, and carries a viewport's frozen layers and layer colours.
// Contexts are plain values; a block reference derives its child's context.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "quorvane/color/color.hpp"
#include "quorvane/doc/styles/lineweight.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::render {

using LayerColor = std::pair<std::string, color::Color>;

struct Ctx {
    std::optional<std::size_t> block_style;
    std::string block_linetype = "Continuous";
    std::optional<std::string> block_layer;
    const doc::Drawing* drawing = nullptr;
    std::span<const std::string> frozen;
    std::span<const LayerColor> layer_colors;
    geom::Mat3 xform;
    std::uint64_t depth = 0;
    std::uint64_t handle = 0;
    double lt_scale = 1.0;
    doc::Lineweight block_lineweight = doc::Lineweight::Default;
    color::Color block_color = color::Color::index(7);
    std::uint8_t block_transparency = 0;
    // The header's LTSCALE and LWDEFAULT (millimetres) as every entity of the
    // drawing reads them, worked out once by `root`.
    double header_ltscale = 1.0;
    float default_lineweight = 0.25f;

    // The context of a top-level entity.
    static Ctx root(const doc::Drawing& drawing, std::uint64_t handle);

    // The context's own override first, then the drawing's layer; none when neither has it.
    std::optional<color::Color> layer_color(std::string_view layer) const;
    // The context's own colour for the layer, or null.
    const color::Color* layer_color_override(std::string_view layer) const;
    bool is_frozen(std::string_view layer) const;
};

}  // namespace quorvane::render
