// Writing link annotations, their actions and destinations, and the destination arrays
// registered during the document.
#pragma once

#include <expected>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/link.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

// Writes one annotation into the container's annotation chunk; `h` is the page height.
std::expected<Ref, VarnicError> serialize_annotation(const Annotation& a, float h, SerializeContext& ctx,
                                                     ChunkContainer& cc);
// Writes the value of a "Dest" or "D" entry.
std::expected<void, VarnicError> serialize_destination(const Destination& d, Chunk& c, SerializeContext& ctx);
// Writes every registered XYZ destination array.
std::expected<void, VarnicError> serialize_xyz_destinations(SerializeContext& ctx, ChunkContainer& cc);

}  // namespace ostrel::varnic
