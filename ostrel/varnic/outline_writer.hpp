// Writing the document outline: the root and its items, each leading to a registered
// destination.
#pragma once

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/outline.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

void serialize_outline(const Outline& o, SerializeContext& ctx, ChunkContainer& cc, Ref root);

}  // namespace ostrel::varnic
