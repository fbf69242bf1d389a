// A finished content stream placed as a form XObject, written once per document for
// equal content.
#pragma once

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

// Registers the stream as a form XObject with the given box and gives its number.
Ref register_form_xobject(const Stream& s, const Rect& bbox, SerializeContext& ctx, ChunkContainer& cc);

}  // namespace ostrel::varnic
