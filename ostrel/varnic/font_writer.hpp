// Writing the embedded fonts when the document is finished: the CID-keyed font of each
// font (a HarfBuzz subset of the font program) and its Type 3 fonts, each with its
// ToUnicode map.
#pragma once

#include <expected>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/font_container.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

std::expected<void, VarnicError> serialize_cid_font(const CIDFont& f, SerializeContext& ctx, ChunkContainer& cc, Ref ref);
void serialize_type3_font(const Type3Font& f, SerializeContext& ctx, ChunkContainer& cc, Ref ref);
// The six capital letters that tag a subset, from its glyph list.
std::string subset_tag(const std::vector<std::uint16_t>& glyphs);

}  // namespace ostrel::varnic
