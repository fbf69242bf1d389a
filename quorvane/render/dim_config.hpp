// The resolved settings of one dimension drawing and the per-kind drawers
// that use them. Each drawer appends its lines, arrowheads and text to the
// geometry and writes the text angle and position; the position holds the
// stored text position on entry.
#pragma once

#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::render::dim::detail {

// The style with the dimension's overrides, the scale (style, else the
// fallback, else 1), the text height, arrow kinds and scaled sizes.
DimConfig configure(const doc::Dimension& dimension, const doc::DimStyle& style, const DimText& text, double fallback);

}  // namespace quorvane::render::dim::detail

namespace quorvane::render::dim::linear {

// Linear (rotated) and aligned dimensions.
void draw_linear(const DimConfig& c, DimGeometry& g, double& angle, geom::Vec2& pos);

}  // namespace quorvane::render::dim::linear

namespace quorvane::render::dim::variants {

void draw_angular(const DimConfig& c, DimGeometry& g, double& angle, geom::Vec2& pos);
void draw_arc_length(const DimConfig& c, DimGeometry& g, double& angle, geom::Vec2& pos);
void draw_radius_or_diameter(const DimConfig& c, DimGeometry& g, double& angle, geom::Vec2& pos);
void draw_jogged_radius(const DimConfig& c, DimGeometry& g, double& angle, geom::Vec2& pos);
void draw_ordinate(const DimConfig& c, DimGeometry& g, double& angle, geom::Vec2& pos, bool x_type);

}  // namespace quorvane::render::dim::variants
