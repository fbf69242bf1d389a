// Writing the structure tree when the document is finished: elements, the parent tree
// that leads from marked content back to elements, the ID tree and the role map.
#pragma once

#include <expected>

#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/tagging.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

std::expected<void, VarnicError> serialize_tag_tree(const TagTree& tree, SerializeContext& ctx, ChunkContainer& cc);

}  // namespace ostrel::varnic
