// Drawing one entity into a builder: whether it is drawn at all (hidden,
// cancelled, budget spent, annotation scale), its common properties resolved
// once, its plot style and transparency set, then its kind's primitives in a
// fixed order. Block references are expanded with the child context that
// ByBlock and layer "0" read. Expansion stops, and the list says it was cut,
// once the point budget is spent, after 2,000,000 nested entities or array
// copies, or past a block nesting depth of 16.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/insert.hpp"
#include "quorvane/doc/styles/linetype.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/clip.hpp"
#include "quorvane/render/ctx.hpp"

namespace quorvane::doc {
struct DimStyle;
}

namespace quorvane::render {

// Nested entities (and array copies) one build may expand.
inline constexpr std::uint64_t MAX_NESTED = 2'000'000;
// Block references nested this deep are not expanded: a block that holds a
// reference to itself must not recurse without end.
inline constexpr std::uint64_t MAX_BLOCK_DEPTH = 16;
// Copies of an array reference along each axis.
inline constexpr std::uint32_t MAX_ARRAY_COUNT = 10'000;
// Points one polyline or hatch may flatten into.
inline constexpr std::size_t MAX_FLATTENED_POINTS = 4'000'000;

namespace draw {
void entity(Builder& b, const Ctx& ctx, const doc::Entity& e);
// The body of `entity` after its checks.
void entity_parts(Builder& b, const Ctx& ctx, const doc::Entity& e);
// Strokes points with a linetype (none: solid), cutting dashes when linetypes are shown.
void stroke_with(Builder& b, const Ctx& ctx, const Ink& ink, const std::optional<doc::Linetype>& linetype,
                 std::span<const geom::Vec2> points, float width, double lt_scale);
// The scale of leader arrowheads: the style's, else DIMSCALE, else 1.
double leader_scale(const doc::Drawing& drawing, const doc::DimStyle* style);
// A dimension: its block when it has one within the nesting limit, else its computed geometry.
void draw_dimension(Builder& b, const Ctx& ctx, const doc::Entity& e, const doc::Dimension& dim,
                    const std::optional<doc::Linetype>& linetype, float width, double lt_scale);
// One device pixel in the context's own units: the pixel size over the view scale.
double view_scale(const Ctx& ctx);
}  // namespace draw

namespace blocks {
// A reference's clip region in output coordinates and whether it keeps the outside.
struct XClip {
    clip::PolyClip region;
    bool inverted = false;
};

// The context the contents of a reference (an Insert, or a Dimension's block) are drawn in.
Ctx sub_ctx(const Ctx& parent, const doc::Common& reference, const geom::Mat3& matrix);
void insert(Builder& b, const Ctx& ctx, const doc::Common& reference, const doc::Insert& insert, const Ink& ink);
// Counts one nested visit; false (and the list marked cut) once a budget refuses it.
bool count_nested(Builder& b);
// The clip boundary of an enabled clip, moved by the matrix; none when unusable.
std::optional<XClip> xclip_region(const doc::Insert& insert, const geom::Mat3& matrix);
// The placement of the copy in row `row` and column `col` of a reference.
geom::Mat3 copy_matrix(const doc::Insert& insert, geom::Vec2 base, std::uint32_t row, std::uint32_t col);
// A fresh builder for what is drawn under a clip: the same counters, pens and
// styles, its list empty but for the count of nested visits.
Builder clipped_builder(const Builder& b);
// Hands the fresh builder's visits and cut flag back and clips its list in.
void merge_clipped(Builder& b, Builder& fresh, const XClip& clip);
// The reference's attributes, drawn in the enclosing context; `block` may be null.
void attributes(Builder& b, const Ctx& ctx, const doc::Common& reference, const doc::Insert& insert,
                const doc::Block* block, const Ink& ink);
}  // namespace blocks

}  // namespace quorvane::render
