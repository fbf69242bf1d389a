// A dimension as drawn: its dimension and extension lines, the arrowheads'
// filled triangles, the text box and where its text sits, with the text's
// MText contents. Generated dimension blocks are made from it.
//
// This is the plain form: dimension and extension lines of linear and
// aligned dimensions, the radial line of radius and diameter dimensions, and
// the leader of ordinate dimensions, each with its arrowheads and text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::dim {

// 0 the dimension line; any other value an extension line.
using LineRole = std::uint8_t;
inline constexpr LineRole DIMENSION_LINE = 0;
inline constexpr LineRole EXTENSION_LINE = 1;

struct DimGeometry {
    std::vector<std::vector<geom::Vec2>> lines;
    std::vector<LineRole> roles;
    // The arrowheads' filled triangles are the three-point ones.
    std::vector<std::vector<geom::Vec2>> fills;
    // Four corners around the text; empty without text.
    std::vector<geom::Vec2> text_box;
    // Indices into `lines` of the lines that belong to the text.
    std::vector<std::size_t> text_marks;
    std::optional<geom::Vec2> text_position;
    double text_height = 0.0;
    double text_rotation = 0.0;
    // The text as shown, before it becomes MText contents.
    std::string text;
    // What the dimension measures: drawing units, or radians for an angle.
    double measurement = 0.0;

    // The measured value with the style's prefix and suffix, or the user's text.
    std::string mtext_contents() const;
    // Adds a dimension line that belongs to the text.
    void text_mark(std::vector<geom::Vec2> line);
};

}  // namespace quorvane::render::dim

namespace quorvane::render::dim_draw {

// The geometry of a dimension drawn with `style` (the style it names, before
// its overrides, which are applied here), scaled by the style's overall scale
// or, when that is not positive and finite, by `fallback_scale` (the drawing's
// DIMSCALE), or else 1.
dim::DimGeometry dimension_geometry(const doc::Dimension& dimension, const doc::DimStyle& style,
                                    double fallback_scale);

// The geometry of a dimension of `drawing`: its style looked up by name (the
// default style when there is none) and the header's DIMSCALE as fallback.
dim::DimGeometry dimension_in(const doc::Drawing& drawing, const doc::Dimension& dimension);

}  // namespace quorvane::render::dim_draw
