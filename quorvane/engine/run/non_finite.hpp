// Finding objects that a command left with infinite or NaN numbers. Only what the
// command changed is looked at: drawings share their entity chunks with the
// drawing before, so untouched chunks and entities are recognised by identity.
#pragma once

#include <optional>

#include "quorvane/doc/store/handle.hpp"

namespace quorvane::doc {
class Drawing;
class EntityStore;
}  // namespace quorvane::doc

namespace quorvane::engine::finite {

// The first changed entity (model space, then each layout, then each block in
// name order) that holds a non-finite number.
std::optional<doc::Handle> first_non_finite(const doc::Drawing& before, const doc::Drawing& after);

// The first changed entity of `after` (against `before`, or every entity
// without one) that holds a non-finite number.
std::optional<doc::Handle> changed_non_finite(const doc::Drawing& drawing_after, const doc::EntityStore* before,
                                              const doc::EntityStore& after);

}  // namespace quorvane::engine::finite
