// One entity kind of each of the 31 alternatives, every optional part filled
// and every number finite, so that a test over the list reaches every field.
#pragma once

#include <vector>

#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::doc::testing {

std::vector<EntityKind> one_of_each_kind();

}  // namespace quorvane::doc::testing
