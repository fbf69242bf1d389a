// Multilines: the fill between the outermost elements, each element line
// with its own colour and linetype, then the end caps and joints in the
// multiline's own pen.
#pragma once

#include <optional>
#include <span>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/mline.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/ctx.hpp"

namespace quorvane::render::mline {

// `ink` and `width` are the multiline's own, resolved by the caller; the caps
// and joints take them with the multiline's linetype.
void draw(Builder& b, const Ctx& ctx, const doc::Entity& entity, const doc::MLine& mline, const Ink& ink, float width,
          double tolerance);

// Strokes points dashed by the linetype (none: solid); `pixel` is one device
// pixel in the points' units, the shortest pattern worth dashing.
void stroke(Builder& b, const Ctx& ctx, const Ink& ink, const std::optional<doc::Linetype>& linetype,
            std::span<const geom::Vec2> points, float width, double lt_scale, double pixel);

}  // namespace quorvane::render::mline
