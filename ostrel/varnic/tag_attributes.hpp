// The attribute dictionaries of a structure element: its List, Table and Layout
// attributes, each left out below the PDF version that defines it.
#pragma once

#include <expected>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/tagging.hpp"

namespace ostrel::varnic {

class SerializeContext;

// Writes the element's "A" entry when it has an attribute to write; a layout box on a
// page the document does not have is an error.
std::expected<void, VarnicError> write_tag_attributes(Chunk& c, const TagGroup& g, SerializeContext& ctx);

}  // namespace ostrel::varnic
