// Layout viewports: the border of a viewport on its sheet and the model-space
// entities seen through it, drawn straight into paper units with the
// viewport's frozen layers, layer colours and linetype scaling, given their
// pens at the sheet's scale, then clipped to the viewport's rectangle or clip
// boundary. The clipping that copies one display list into another serves
// clipped block references too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/clip.hpp"
#include "quorvane/render/display.hpp"
#include "quorvane/render/options.hpp"

namespace quorvane::render::viewports {

// How content is clipped into a list: what lies inside a rectangle (edges
// included), inside a polygon region, or outside it.
struct ContentClip {
    enum class Kind : std::uint8_t { Rect, Inside, Outside };
    Kind kind = Kind::Rect;
    geom::Bounds2 rect;
    const clip::PolyClip* region = nullptr;

    static ContentClip inside_rect(const geom::Bounds2& r) { return {Kind::Rect, r, nullptr}; }
    static ContentClip inside(const clip::PolyClip& r) { return {Kind::Inside, {}, &r}; }
    static ContentClip outside(const clip::PolyClip& r) { return {Kind::Outside, {}, &r}; }
};

// Draws one viewport entity of a layout: its border, then its contents.
void viewport(Builder& b, const doc::Drawing& drawing, const doc::Entity& entity, const doc::Viewport& vp);

// The region of a viewport clipped by a boundary entity; none when it is not
// clipped or the boundary gives no usable polygon.
std::optional<clip::PolyClip> viewport_clip(const doc::Drawing& drawing, doc::Handle handle, const doc::Viewport& vp);

// Draws the model-space contents of a viewport into the builder's list, clipped.
void contents(Builder& b, const doc::Drawing& drawing, const doc::Viewport& vp, const geom::Bounds2& paper_rect,
              const ContentClip& clip, double mm_per_unit);

// The contents of one viewport as a list of their own, clipped to the rectangle.
DisplayList viewport_content(const doc::Drawing& drawing, const doc::Space& space, doc::Handle handle,
                             const geom::Bounds2& paper_rect, const pipeline::Options& options);

// Clips one primitive of `source` into the target's list.
void clip_prim(Builder& target, const DisplayList& source, const DPrim& prim, const ContentClip& clip);

// Adds a primitive over the points as they are: no transform, no budget.
void push_raw(Builder& target, const DPrim& templ, PrimKind kind, bool ray, std::uint32_t image,
              std::span<const geom::Vec2> points);

// Clips a whole list into the target's, keeping each primitive's layer, pen
// and (when it comes through unchanged) its text.
void append_clipped_keep(Builder& target, const DisplayList& source, const ContentClip& clip);

}  // namespace quorvane::render::viewports
