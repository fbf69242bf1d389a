// Drawing one entity into a builder: its common properties resolved, its
// geometry turned into primitives, block references expanded with the
// child context that ByBlock and layer "0" read. Expansion stops, and the
// list says it was cut, once the point budget is spent, after 2,000,000
// nested entities or array copies, or past a block nesting depth of 64.
#pragma once

#include <cstdint>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/insert.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/ctx.hpp"

namespace quorvane::render {

// Nested entities (and array copies) one build may expand.
inline constexpr std::uint64_t MAX_NESTED = 2'000'000;
// Block references nested deeper than this are not expanded: a block that
// holds a reference to itself must not recurse without end.
inline constexpr std::uint64_t MAX_BLOCK_DEPTH = 64;
// Points one polyline or hatch may flatten into.
inline constexpr std::size_t MAX_FLATTENED_POINTS = 4'000'000;

namespace draw {
void entity(Builder& b, const Ctx& ctx, const doc::Entity& e);
void entity_parts(Builder& b, const Ctx& ctx, const doc::Entity& e);
}  // namespace draw

namespace blocks {
// The context the contents of a block reference are drawn in.
Ctx sub_ctx(const Ctx& parent, const doc::Common& reference, const geom::Mat3& matrix);
void insert(Builder& b, const Ctx& ctx, const doc::Common& reference, const doc::Insert& insert);
// Counts one expansion; false (and the list marked cut) once the limit is reached.
bool count_nested(Builder& b);
}  // namespace blocks

}  // namespace quorvane::render
