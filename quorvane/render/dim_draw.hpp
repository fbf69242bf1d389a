// Drawing a dimension into a display list from its computed geometry: the
// dimension and extension lines in the style's colours, linetypes and
// lineweights, arrowheads in the dimension-line colour, the text background
// fill, the text marks over it and the text on top. Also what the drawing of
// a dimension's own block needs to put the text fill under that block's texts.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::render::dim_draw {

// `by_block_linetype` and `by_block_lineweight` (millimetres) are the
// entity's own resolved values, taken by the style's ByBlock settings;
// `lt_scale` goes to every stroke.
void dimension(Builder& b, const Ctx& ctx, const doc::Entity& entity, const doc::Dimension& dimension,
               const std::optional<doc::Linetype>& by_block_linetype, float by_block_lineweight, double lt_scale);

// The background behind the text (DIMTFILL 1: the viewer's background, 2:
// DIMTFILLCLR) over the four corners; nothing for any other corner count.
void dim_text_fill(Builder& b, const Ctx& ctx, const doc::Entity& entity, const doc::DimStyle& style,
                   std::span<const geom::Vec2> corners);

// A style colour of an annotation drawn in `ctx` with the entity's common
// properties: ByLayer takes the entity's layer (the reference's layer for
// layer "0" inside a block), ByBlock the entity's own effective colour; what
// stays unresolved is ACI 7.
Ink style_ink(const Ctx& ctx, const doc::Common& common, const color::Color& c);

// The box of a Text or MText entity of a dimension block, enlarged by `gap`,
// as four corners (lower left, lower right, upper right, upper left of the
// text's own frame); none for other entities and texts without extent.
std::optional<std::array<geom::Vec2, 4>> block_text_box(const doc::Entity& entity, const doc::Drawing& drawing,
                                                        double gap);

// Whether the text fill goes before this block entity: a text, or a line
// along a text-mark polyline of the geometry.
bool starts_text_marks(const doc::Entity& entity, const dim::DimGeometry& geometry);

}  // namespace quorvane::render::dim_draw
