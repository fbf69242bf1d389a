// Shared entities built in bulk: a reader that builds a million entities takes
// them from an arena of large blocks instead of a million small heap
// allocations. Each entity still has its own shared pointer, so the store and
// copy-on-write work as with any other entity; see ostrel/base/shared_arena.hpp.
#pragma once

#include "ostrel/base/shared_arena.hpp"
#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::doc {

using EntityArena = ostrel::base::SharedArena<Entity>;

}  // namespace quorvane::doc
