// The resolved settings of one dimension drawing, shared by the entry and the
// per-kind drawers.
#pragma once

#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::render::dim::detail {

// The style with the dimension's overrides, the scale (style, else the
// fallback, else 1), the text height, arrow kinds and scaled sizes.
DimConfig configure(const doc::Dimension& dimension, const doc::DimStyle& style, const DimText& text, double fallback);

}  // namespace quorvane::render::dim::detail
