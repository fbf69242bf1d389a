// Geometric tolerance frames (feature control frames) in display lists: the
// frame laid out with its dimension style's text style, font, text height
// and gap, its boxes in the dimension-line colour and its symbols and texts
// in the text colour. Exploding a frame uses the same layout.
#pragma once

#include <vector>

#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/tolerance.hpp"
#include "quorvane/doc/gdt/gdt_layout.hpp"
#include "quorvane/render/builder.hpp"

namespace quorvane::render::tolerance {

doc::gdt::GdtLayout tolerance_in(const doc::Drawing& drawing, const doc::Tolerance& tolerance);

// One primitive as points: circles and arcs tessellated at the chord
// tolerance (drawing units), a circle closed on its first point.
std::vector<geom::Vec2> gdt_points(const doc::gdt::GdtPrim& prim, double chord_tolerance);

// `lineweight` is the entity's, in millimetres.
void draw(Builder& b, const Ctx& ctx, const doc::Common& common, const doc::Tolerance& tolerance, float lineweight,
          double chord_tolerance);

}  // namespace quorvane::render::tolerance
