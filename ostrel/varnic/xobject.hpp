// A finished content stream placed as a form XObject, written once per document for
// equal content.
#pragma once

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

struct XObjectFlags {
    bool isolated = false;
    bool knockout = false;
    bool transparency_group = false;
};

// Registers the stream as a form XObject with the given box and gives its number. A
// stream that applies a soft mask is always written as a transparency group.
Ref register_form_xobject(const Stream& s, const Rect& bbox, SerializeContext& ctx, ChunkContainer& cc,
                          XObjectFlags flags = {});

}  // namespace ostrel::varnic
